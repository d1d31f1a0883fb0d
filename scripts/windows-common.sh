# shellcheck shell=bash disable=SC2034  # sourced: the scripts that source it use these
# Sourced by scripts/windows-toolchain, windows-build, windows-test and bench/windows-search: the
# toolchain cache, the version the changelog names, the MinGW-w64 runtime every Windows program
# loads beside it, how a script checks the cache and configures a Windows build folder, and how
# the search floor is built.
cache=${QUORVANE_MINGW_CACHE:-$HOME/.cache/quorvane/mingw}
prefix=$cache/prefix
version=$(sed -n '1s/^quorvane (\([0-9.]*\)).*/\1/p' packaging/debian/changelog)
mingw_runtime=(/usr/lib/gcc/x86_64-w64-mingw32/12-posix/libstdc++-6.dll
  /usr/lib/gcc/x86_64-w64-mingw32/12-posix/libgcc_s_seh-1.dll
  /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll)

# Ends the calling script ($1, for the message) unless the cache holds the parts named after it.
require_cached() {
  local script=$1 part; shift
  for part in "$@"; do
    [[ -f $cache/stamps/$part ]] ||
      { echo "$script: no $part in $cache: run scripts/windows-toolchain first" >&2; exit 1; }
  done
}

# Configures the build folder $1 for Windows (the toolchain file, the cache's libraries), once;
# what follows are further CMake settings.
configure_for_windows() {
  local build=$1; shift
  [[ -f $build/build.ninja ]] && return 0
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/packaging/windows/mingw-w64.cmake" \
    -DQUORVANE_MINGW_PREFIX="$prefix" "$@" >/dev/null
}

# The floor of bench/windows-search: a search in plain Winsock, built static with the toolchain
# of the programs, so that it loads nothing but what Windows has.
search_floor="build-windows/bench/SearchFloor.exe"
build_search_floor() {
  mkdir -p "${search_floor%/*}"
  x86_64-w64-mingw32-g++-posix -static -O2 -Wall -Wextra -Werror -o "$search_floor" \
    bench/windows/SearchFloor.cpp -lws2_32
}
