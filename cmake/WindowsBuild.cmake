# Settings shared by every Windows target, the libxml2 dependency, GoogleTest,
# and the way tests run under Wine.

set(UV_BIN_DIR ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${UV_BIN_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${UV_BIN_DIR})
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)

# Resource scripts: version blocks and string tables of programs and libraries.
enable_language(RC)

add_compile_definitions(UNICODE _UNICODE _WIN32_WINNT=0x0601 WINVER=0x0601 NOMINMAX)
add_compile_options(-Wall -Wextra -Wshadow -Wno-unused-parameter -Wno-cast-function-type -Wno-missing-field-initializers)
# Wine's debugger reads DWARF 4 but not the compiler's default DWARF 5: with
# it, the backtrace of a crash or of a hung case in a test log names the
# functions and lines.
add_compile_options(-gdwarf-4)
# The C and C++ runtimes are linked in, so the programs need no runtime DLLs beside them.
add_link_options(-static -static-libgcc -static-libstdc++)
# DLLs without the lib prefix, named exactly as the programs load them.
set(CMAKE_SHARED_LIBRARY_PREFIX "")
set(CMAKE_SHARED_MODULE_PREFIX "")

# Every program and DLL is linked with its debug information, which then moves
# into "<file>.debug" beside it: Wine reads all of an image's sections in at
# each start, and the debug sections are most of the file. The image keeps its
# symbol table and a debug link to that file, so that a debugger and winedbg's
# backtraces in the test logs still name functions, files and lines.
foreach(rule CMAKE_C_LINK_EXECUTABLE CMAKE_CXX_LINK_EXECUTABLE CMAKE_C_CREATE_SHARED_LIBRARY
             CMAKE_CXX_CREATE_SHARED_LIBRARY CMAKE_C_CREATE_SHARED_MODULE CMAKE_CXX_CREATE_SHARED_MODULE)
  list(APPEND ${rule}
    "${CMAKE_OBJCOPY} --only-keep-debug <TARGET> <TARGET>.debug"
    "${CMAKE_OBJCOPY} --strip-debug --add-gnu-debuglink=<TARGET>.debug <TARGET>")
endforeach()

# libxml2, built from Debian's source package once per version.
set(UV_LIBXML2_PREFIX ${CMAKE_BINARY_DIR}/deps/libxml2)
execute_process(
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/build-libxml2.sh
          ${CMAKE_BINARY_DIR}/deps/libxml2-work ${UV_LIBXML2_PREFIX} ${CMAKE_TOOLCHAIN_FILE}
  RESULT_VARIABLE uv_libxml2_result)
if(NOT uv_libxml2_result EQUAL 0)
  message(FATAL_ERROR "libxml2 could not be built (see ${CMAKE_BINARY_DIR}/deps/libxml2-work)")
endif()
add_library(uv_libxml2 INTERFACE)
target_include_directories(uv_libxml2 INTERFACE ${UV_LIBXML2_PREFIX}/include/libxml2)
target_compile_definitions(uv_libxml2 INTERFACE LIBXML_STATIC)
target_link_libraries(uv_libxml2 INTERFACE ${UV_LIBXML2_PREFIX}/lib/libxml2.a uv_iconv ws2_32 bcrypt)
add_library(LibXml2::LibXml2 ALIAS uv_libxml2)

# GoogleTest from Debian's sources, cross-built.
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
include(GoogleTest)
# What every test program links: GoogleTest's main, the note of its process
# id that the runner's watch needs (scripts/watch-case.py), and the owners
# the tests hold their handles in.
add_library(uv_test_main INTERFACE)
target_sources(uv_test_main INTERFACE ${CMAKE_SOURCE_DIR}/tests/harness/CaseProcessId.cpp)
target_link_libraries(uv_test_main INTERFACE GTest::gtest_main uv_owners)

# Tests run under Wine in this build's own prefix (see scripts/wine-prefix.sh).
set(UV_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine/prefix)
set(UV_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(UV_WINE_RUN ${CMAKE_BINARY_DIR}/wine-run.sh)
configure_file(${CMAKE_SOURCE_DIR}/cmake/wine-run.sh.in ${UV_WINE_RUN}
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE
               @ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${UV_WINE_RUN})

# uv_add_test(<name> SOURCES ... [LIBS ...] [LABELS ...] [RESOURCE_LOCK ...])
# A GoogleTest program run under Wine, one ctest entry per test case.
# RESOURCE_LOCK names shared state (a per-user folder, a named object) that the
# cases must not touch in parallel with other programs' cases.
function(uv_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS;RESOURCE_LOCK" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} uv_test_main GTest::gmock)
  set(props ENVIRONMENT "WINEDEBUG=-all")
  if(T_LABELS)
    list(APPEND props LABELS "${T_LABELS}")
  endif()
  # One lock goes with the discovery; a list of them would reach the cases
  # as its first name alone, so the cases take them once they are known.
  list(LENGTH T_RESOURCE_LOCK locks)
  if(locks EQUAL 1)
    list(APPEND props RESOURCE_LOCK "${T_RESOURCE_LOCK}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${props})
  if(locks GREATER 1)
    uv_lock_discovered_tests(${name} ${T_RESOURCE_LOCK})
  endif()
endfunction()

# uv_set_discovered_property(<target> <property> <value>...): sets the list
# property on every discovered case of the test program; the discovery itself
# passes only one value on (it does not escape a list), so the property is set
# once the cases are known.
function(uv_set_discovered_property target property)
  list(JOIN ARGN ";" values)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_${property}.cmake)
  file(WRITE ${script}
    "if(${target}_TESTS)\n"
    "  set_tests_properties(\${${target}_TESTS} PROPERTIES ${property} \"${values}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# uv_lock_discovered_tests(<target> <lock>...): every discovered case of the
# test program takes all the locks.
function(uv_lock_discovered_tests target)
  uv_set_discovered_property(${target} RESOURCE_LOCK ${ARGN})
endfunction()

# uv_copy_skins(<target> <folder> <file>...): a target, built by default, that
# copies the files into <folder> below the programs' folder (skins go into
# "UI" or a test's folder below it), each only when it changed.
function(uv_copy_skins target folder)
  set(outputs)
  foreach(skin ${ARGN})
    get_filename_component(name ${skin} NAME)
    set(output ${UV_BIN_DIR}/${folder}/${name})
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${skin} ${output}
      DEPENDS ${skin} VERBATIM)
    list(APPEND outputs ${output})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()
