# shellcheck shell=bash disable=SC2034  # sourced: the scripts that source it use these
# Sourced by scripts/windows-toolchain, windows-build and windows-test: the toolchain cache, the
# version the changelog names, and the MinGW-w64 runtime every Windows program loads beside it.
cache=${QUORVANE_MINGW_CACHE:-$HOME/.cache/quorvane/mingw}
prefix=$cache/prefix
version=$(sed -n '1s/^quorvane (\([0-9.]*\)).*/\1/p' packaging/debian/changelog)
mingw_runtime=(/usr/lib/gcc/x86_64-w64-mingw32/12-posix/libstdc++-6.dll
  /usr/lib/gcc/x86_64-w64-mingw32/12-posix/libgcc_s_seh-1.dll
  /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll)
