# Project-wide compiler settings and helpers shared by every target.

option(VELMOR_BUILD_TESTS "Build the unit tests" ON)
if(VELMOR_PLATFORM STREQUAL "host")
  option(VELMOR_BUILD_BENCH "Build the benchmarks" ON)
  option(VELMOR_SANITIZE "Build with AddressSanitizer and UBSan" ON)
  # Data races fail the tests. It cannot be combined with VELMOR_SANITIZE,
  # and threaded code runs several times slower under it, so tools/test.sh
  # gives it a build of its own (build/tsan) that builds and runs only the
  # tests labelled "threads".
  option(VELMOR_THREAD_SANITIZER "Build with ThreadSanitizer" OFF)
else()
  set(VELMOR_BUILD_BENCH OFF)
  set(VELMOR_SANITIZE OFF)
  set(VELMOR_THREAD_SANITIZER OFF)
endif()
if(VELMOR_SANITIZE AND VELMOR_THREAD_SANITIZER)
  message(FATAL_ERROR "VELMOR_THREAD_SANITIZER needs VELMOR_SANITIZE=OFF")
endif()

# Results are specified to the bit: no contraction into fused multiply-adds,
# no fast-math.
add_compile_options(-Wall -Wextra -Wshadow -ffp-contract=off -fno-fast-math)

# Fail on any warning. Both builds are warning-clean; this keeps them so, at
# the cost of a stopped build when a newer compiler learns a new warning.
option(VELMOR_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" ON)
if(VELMOR_WARNINGS_AS_ERRORS)
  add_compile_options(-Werror)
endif()

# Debug checks of the engine's own invariants: VL_INVARIANT and the
# containers' _validate() walkers. They cost time in the operations they
# guard, so the release product leaves them out; test builds (both
# platforms) and fuzzers keep them.
option(VELMOR_INVARIANTS "Check the engine's own invariants (debug-only checks)" ${VELMOR_BUILD_TESTS})
if(VELMOR_INVARIANTS)
  add_compile_definitions(VL_INVARIANTS_ENABLED)
endif()

# Error lines name source files relative to the project root
# ("core/os/memory.cpp"), never an absolute build path.
add_compile_options("-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=")
# With the build folder inside the tree, Ninja names sources relative to it.
file(RELATIVE_PATH _velmor_src_from_build "${CMAKE_BINARY_DIR}" "${CMAKE_SOURCE_DIR}")
string(REGEX REPLACE "/+$" "" _velmor_src_from_build "${_velmor_src_from_build}")
if(_velmor_src_from_build)
  add_compile_options("-fmacro-prefix-map=${_velmor_src_from_build}/=")
endif()

if(VELMOR_SANITIZE)
  set(VELMOR_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
elseif(VELMOR_THREAD_SANITIZER)
  set(VELMOR_SANITIZER_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
endif()
if(VELMOR_SANITIZER_FLAGS)
  add_compile_options(${VELMOR_SANITIZER_FLAGS})
  add_link_options(${VELMOR_SANITIZER_FLAGS})
endif()

if(VELMOR_PLATFORM STREQUAL "windows")
  # Static archives before import libraries (libz.a over libz.dll.a). The
  # platform files reset this after the toolchain file, so it is set here.
  set(CMAKE_FIND_LIBRARY_SUFFIXES .a .lib .dll.a)
  # No mingw runtime DLLs beside the binaries.
  add_link_options(-static -static-libgcc -static-libstdc++)
  add_compile_definitions(WINDOWS_ENABLED UNICODE _UNICODE)
endif()

# Third-party libraries: Debian's -dev packages on the host, the project's
# cross-built prefix (tools/deps) for windows.
if(VELMOR_PLATFORM STREQUAL "windows")
  if(NOT VELMOR_DEPS_PREFIX)
    message(FATAL_ERROR "VELMOR_DEPS_PREFIX must name the cross-built dependency prefix (tools/deps/build.sh prints it)")
  endif()
  list(PREPEND CMAKE_PREFIX_PATH "${VELMOR_DEPS_PREFIX}")
  list(PREPEND CMAKE_FIND_ROOT_PATH "${VELMOR_DEPS_PREFIX}")
  set(ENV{PKG_CONFIG_LIBDIR} "${VELMOR_DEPS_PREFIX}/lib/pkgconfig:${VELMOR_DEPS_PREFIX}/share/pkgconfig:/usr/x86_64-w64-mingw32/lib/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
endif()

# GoogleTest from the sources Debian installs, the same version for both builds.
if(VELMOR_BUILD_TESTS)
  set(VELMOR_GTEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest source tree")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(${VELMOR_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/thirdparty_build/googletest EXCLUDE_FROM_ALL SYSTEM)
  include(GoogleTest)

  # The shared test entry point (every test executable uses it).
  add_library(velmor_test_main OBJECT ${CMAKE_SOURCE_DIR}/tests/test_main.cpp)
  target_link_libraries(velmor_test_main PRIVATE GTest::gtest)
  # Every test executable labelled "threads" (see velmor_add_test).
  add_custom_target(velmor_threads_tests)
endif()

# Allocation-failure paths are tested: let the sanitizer's allocator return
# null like the system heap does instead of aborting.
set(VELMOR_TEST_ENVIRONMENT "ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=1")

# velmor_add_test(<name> SOURCES ... LIBS ... [LABELS ...]): one test
# executable per area, each GoogleTest case registered with CTest. Under the
# windows build CTest runs them through the cross-compiling emulator (wine).
# Tests that start threads carry the label "threads": every test of an
# executable made with LABELS threads, and every suite whose name ends in
# "Threads". The thread-sanitizer build builds and runs exactly those
# (target velmor_threads_tests, ctest -L threads).
function(velmor_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE velmor_test_main ${ARG_LIBS} GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  set(properties TIMEOUT 300 ENVIRONMENT "${VELMOR_TEST_ENVIRONMENT}")
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    TEST_FILTER "-*Threads.*"
    PROPERTIES ${properties})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    TEST_FILTER "*Threads.*"
    TEST_LIST ${name}_THREAD_TESTS
    PROPERTIES TIMEOUT 300 LABELS threads ENVIRONMENT "${VELMOR_TEST_ENVIRONMENT}")
  set(threaded FALSE)
  if("threads" IN_LIST ARG_LABELS)
    set(threaded TRUE)
  endif()
  foreach(source IN LISTS ARG_SOURCES)
    get_filename_component(source "${source}" ABSOLUTE)
    if(NOT threaded AND source MATCHES "\\.cpp$")
      file(STRINGS "${source}" suites REGEX "^TEST(_F|_P)?\\([A-Za-z0-9_]*Threads,")
      if(suites)
        set(threaded TRUE)
      endif()
    endif()
  endforeach()
  if(threaded)
    add_dependencies(velmor_threads_tests ${name})
  endif()
endfunction()
