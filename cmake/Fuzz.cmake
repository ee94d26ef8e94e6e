# -DTAVO_FUZZ=ON (with clang): every library is built for coverage-guided fuzzing under
# AddressSanitizer and UndefinedBehaviorSanitizer, and tests/fuzz adds one libFuzzer binary
# per reader of outside input. scripts/fuzz configures such a build in build-fuzz.
option(TAVO_FUZZ "Build the fuzz targets in tests/fuzz (clang and libFuzzer)" OFF)
if(TAVO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TAVO_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# tavo_fuzz(NAME SOURCES ... LIBS ...): one libFuzzer binary whose seeds are in
# tests/fuzz/corpus/NAME.
function(tavo_fuzz name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(fuzz_${name} ${F_SOURCES})
  target_link_libraries(fuzz_${name} PRIVATE ${F_LIBS} Threads::Threads)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
endfunction()
