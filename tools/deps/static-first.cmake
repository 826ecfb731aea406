# Read through CMAKE_USER_MAKE_RULES_OVERRIDE (see toolchain-mingw64.cmake),
# after the platform files: find_library prefers static archives.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a .lib .dll.a)
