# Cross-building for 64-bit Windows with Debian's MinGW-w64 (POSIX threads, so std::thread and
# Qt's threads work), against the libraries scripts/windows-toolchain built into its cache.
# The cache's place: QUORVANE_MINGW_PREFIX, else ~/.cache/quorvane/mingw/prefix.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)

if(NOT QUORVANE_MINGW_PREFIX)
  if(DEFINED ENV{QUORVANE_MINGW_PREFIX})
    set(QUORVANE_MINGW_PREFIX "$ENV{QUORVANE_MINGW_PREFIX}")
  else()
    set(QUORVANE_MINGW_PREFIX "$ENV{HOME}/.cache/quorvane/mingw/prefix")
  endif()
endif()
# try_compile projects read this file again: hand them the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUORVANE_MINGW_PREFIX)

# Headers and libraries only from the cross sysroot and the cache, never the Linux ones; programs
# (moc, rcc, the compilers) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${triplet} "${QUORVANE_MINGW_PREFIX}")
set(CMAKE_PREFIX_PATH "${QUORVANE_MINGW_PREFIX}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt's build tools come from Debian's own Qt of the same version.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
