# Toolchain for cross-building the third-party libraries (tools/deps/build.sh)
# for Windows x86-64 with mingw-w64, posix threads model.
#
# Unlike the project's own toolchain this one sets no emulator: the library
# builds run nothing they compile. build.sh passes VELMOR_DEPS_PREFIX so that a
# library can find the ones built before it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_velmor_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_velmor_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_velmor_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_velmor_triple}-windres)
set(CMAKE_AR ${_velmor_triple}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${_velmor_triple}-gcc-ranlib-posix CACHE FILEPATH "")

# try_compile projects read the toolchain again: hand the prefix on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VELMOR_DEPS_PREFIX)

set(CMAKE_FIND_ROOT_PATH ${VELMOR_DEPS_PREFIX} /usr/${_velmor_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static archives before import libraries (libpthread.a over
# libpthread.dll.a). Setting CMAKE_FIND_LIBRARY_SUFFIXES here would not last:
# CMake's Windows-GNU platform file, read after the toolchain, resets it to
# .dll.a first. The rules-override file is read after that.
set(CMAKE_USER_MAKE_RULES_OVERRIDE "${CMAKE_CURRENT_LIST_DIR}/static-first.cmake")
