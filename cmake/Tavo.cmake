# tavo_test(NAME SOURCES ... LIBS ...): one GoogleTest binary, registered with CTest.
function(tavo_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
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
