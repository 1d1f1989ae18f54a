# A fuzzing build (scripts/fuzz, -DKESTRUNE_FUZZ=ON): clang with libFuzzer. Every
# target is instrumented for the fuzzer's coverage and checked by ASan and UBSan,
# and the harnesses of tests/fuzz link libFuzzer's main. Without a compiler that
# links a libFuzzer program the configure fails: a harness built as a mere corpus
# replay would fuzz nothing.
option(KESTRUNE_FUZZ "Build the harnesses of tests/fuzz as libFuzzer programs (clang)" OFF)
if(KESTRUNE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "KESTRUNE_FUZZ needs clang (CXX=clang++), not ${CMAKE_CXX_COMPILER_ID}")
  endif()
  if(KESTRUNE_SANITIZE)
    message(FATAL_ERROR "KESTRUNE_FUZZ brings its own sanitizers: configure it without KESTRUNE_SANITIZE")
  endif()
  include(CheckCXXSourceCompiles)
  # A result once cached is never checked again: check at every configure, so that
  # a runtime installed after a failed check is found.
  unset(KESTRUNE_LIBFUZZER_LINKS CACHE)
  set(CMAKE_REQUIRED_FLAGS "-fsanitize=fuzzer")
  set(CMAKE_REQUIRED_LINK_OPTIONS "-fsanitize=fuzzer")
  check_cxx_source_compiles([[
#include <cstddef>
#include <cstdint>
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }
]] KESTRUNE_LIBFUZZER_LINKS)
  unset(CMAKE_REQUIRED_FLAGS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  if(NOT KESTRUNE_LIBFUZZER_LINKS)
    message(FATAL_ERROR "clang cannot link a libFuzzer program: install the packages of "
      "scripts/packages/fuzz/ (bash scripts/setup scripts/packages/fuzz/*.txt)")
  endif()
  # clang 14's function sanitizer fails on the coroutines of base/async.cpp; the
  # rest of -fsanitize=undefined stays, and every finding ends the run.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
    -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
