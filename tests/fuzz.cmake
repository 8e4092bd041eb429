# The fuzzing harnesses run once over their seed inputs and over the inputs that once went wrong, with the
# normal compiler and without libFuzzer (scripts/fuzz.sh runs them with libFuzzer; README.md says how).
include(${CMAKE_CURRENT_LIST_DIR}/fuzz/Harnesses.cmake)
foreach(name ${ECLIPSE_FUZZ_HARNESSES})
  add_executable(fuzz_${name}_replay ${CMAKE_CURRENT_LIST_DIR}/fuzz/${fuzz_${name}_harness}
    ${CMAKE_CURRENT_LIST_DIR}/fuzz/FuzzReplay.cpp)
  target_include_directories(fuzz_${name}_replay PRIVATE ${CMAKE_CURRENT_LIST_DIR}/fuzz)
  target_link_libraries(fuzz_${name}_replay PRIVATE simulation eclipse_options eclipse_test_options)
  set(inputs ${CMAKE_CURRENT_LIST_DIR}/fuzz/corpus/${name})
  if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/fuzz/regressions/${name})
    list(APPEND inputs ${CMAKE_CURRENT_LIST_DIR}/fuzz/regressions/${name})
  endif()
  add_test(NAME fuzz_${name}_inputs COMMAND fuzz_${name}_replay ${inputs})
  set_tests_properties(fuzz_${name}_inputs PROPERTIES TIMEOUT 120 LABELS offscreen)
endforeach()
