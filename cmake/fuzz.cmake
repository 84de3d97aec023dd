# The libFuzzer targets of fuzz/, built with clang when ZORNA_FUZZ is on
# (usually together with ZORNA_SANITIZE=address,undefined): `make fuzz`.
option(ZORNA_FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(NOT ZORNA_FUZZ)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "ZORNA_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++)")
endif()

set(ZORNA_FUZZ_DIR ${CMAKE_SOURCE_DIR}/fuzz)
# Coverage feedback from the program's code (less the sources in the
# ignore list); the targets link libFuzzer.
foreach(lib zorna_core zorna_platform)
  target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link
                         -fsanitize-coverage-ignorelist=${ZORNA_FUZZ_DIR}/coverage_ignore.txt)
endforeach()
add_library(zorna_fuzz_support STATIC ${ZORNA_FUZZ_DIR}/fuzz_dir.cpp
            ${CMAKE_SOURCE_DIR}/tests/support/temp_dir.cpp ${CMAKE_SOURCE_DIR}/tests/support/fixture_data.cpp)
target_include_directories(zorna_fuzz_support PUBLIC ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(zorna_fuzz_support PRIVATE ZORNA_DATA="${CMAKE_BINARY_DIR}/data")
target_link_libraries(zorna_fuzz_support PUBLIC zorna_core)

set(ZORNA_FUZZ_TARGETS script typeset pictures module)
foreach(name ${ZORNA_FUZZ_TARGETS})
  add_executable(fuzz_${name} ${ZORNA_FUZZ_DIR}/fuzz_${name}.cpp)
  target_link_libraries(fuzz_${name} PRIVATE zorna_fuzz_support)
  target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  list(APPEND ZORNA_FUZZ_EXECUTABLES fuzz_${name})
endforeach()
add_custom_target(fuzz_targets DEPENDS ${ZORNA_FUZZ_EXECUTABLES})
