# Settings of the native build: the Mac tools in C over our own framework layer.
set(CMAKE_C_STANDARD 99)
add_compile_options(-Wall -Wextra -Wshadow -Wno-unused-parameter)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
include(GoogleTest)

# Each case runs under the watch of scripts/watch-case.py (a time limit, and
# the threads' backtraces when it is up).
set(UV_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(UV_NATIVE_RUN ${CMAKE_BINARY_DIR}/native-run.sh)
configure_file(${CMAKE_SOURCE_DIR}/cmake/native-run.sh.in ${UV_NATIVE_RUN}
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE
               @ONLY)

function(uv_add_native_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main)
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${UV_NATIVE_RUN})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
endfunction()
