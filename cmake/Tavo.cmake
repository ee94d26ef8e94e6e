# Every test unit would parse the test framework and the standard library again; instead
# every test binary reuses one header precompiled from them. Its flags must match the test
# binaries' (g++ refuses a header built with other options: -Winvalid-pch fails the build),
# so every test unit compiles with -pthread, which some of their libraries ask for anyway.
add_library(tavo_test_pch OBJECT ${CMAKE_CURRENT_LIST_DIR}/precompiled/TestFramework.cpp)
target_link_libraries(tavo_test_pch PRIVATE GTest::gtest Threads::Threads)
target_compile_options(tavo_test_pch PRIVATE -pthread)
# ccache caches units built on a precompiled header only when told that the header's macros
# and __TIME__ may be taken as they are; without it every test unit would miss the cache.
set(tavo_pch_launcher)
if(CCACHE_PROGRAM)
  set(tavo_pch_launcher env CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE_PROGRAM})
  set_target_properties(tavo_test_pch PROPERTIES CXX_COMPILER_LAUNCHER "${tavo_pch_launcher}")
endif()
target_precompile_headers(tavo_test_pch PRIVATE
  <gtest/gtest.h>
  <algorithm> <atomic> <chrono> <cmath> <condition_variable> <cstdint> <cstring> <filesystem>
  <fstream> <functional> <map> <memory> <mutex> <optional> <set> <sstream> <string>
  <string_view> <thread> <unordered_map> <utility> <variant> <vector>)

# tavo_test(NAME SOURCES ... LIBS ...): one GoogleTest binary, registered with CTest.
function(tavo_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_compile_options(${name} PRIVATE -pthread)
  target_precompile_headers(${name} REUSE_FROM tavo_test_pch)
  if(tavo_pch_launcher)
    set_target_properties(${name} PROPERTIES CXX_COMPILER_LAUNCHER "${tavo_pch_launcher}")
  endif()
  add_test(NAME ${name} COMMAND ${name})
  # No test may hand an address to the desktop's browser; main-thread classes check their thread.
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "TAVO_SOURCE_DIR=${CMAKE_SOURCE_DIR};TAVO_URLOPENER_DESKTOP=0;TAVO_CHECK_MAIN_THREAD=1")
endfunction()

# tavo_bench(NAME SOURCES ... LIBS ...): one Google Benchmark binary (run by scripts/bench).
function(tavo_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark Threads::Threads)
endfunction()
