# Instrumented builds. Every target of the tree gets the same flags, so
# component libraries loaded at run time are checked like the rest.
#
# TW_SANITIZE: AddressSanitizer and UndefinedBehaviorSanitizer, for running
# the test suite (scripts/test-sanitize.sh). Undefined behaviour stops the
# program, so a finding fails its test.
# TW_BUILD_FUZZ: the same, plus libFuzzer's coverage, so the fuzz targets see
# and check the code they drive (clang++ only).
option(TW_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(TW_SANITIZE OR TW_BUILD_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# A sanitized tree only runs the tests: -O1 compiles it about a third faster
# than -O2 (CI builds every test twice), and the checks see the same code.
if(TW_SANITIZE)
  foreach(lang C CXX)
    string(REPLACE "-O2" "-O1" CMAKE_${lang}_FLAGS_RELWITHDEBINFO "${CMAKE_${lang}_FLAGS_RELWITHDEBINFO}")
  endforeach()
endif()

if(TW_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TW_BUILD_FUZZ needs clang++ (libFuzzer): -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
