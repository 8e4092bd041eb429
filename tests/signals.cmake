# The program ended by signals while it writes its files: the probe is the program's own set-up with the
# proposed answers given, and the test kills it at random moments.
add_executable(signal_probe ${CMAKE_CURRENT_LIST_DIR}/SignalProbe.cpp)
target_link_libraries(signal_probe PRIVATE simulation eclipse_options)
eclipse_test(signal_end_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/SignalEndTest.cpp)
target_compile_definitions(signal_end_test PRIVATE SIGNAL_PROBE="$<TARGET_FILE:signal_probe>")
add_dependencies(signal_end_test signal_probe)
set_property(TEST signal_end_test APPEND PROPERTY ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen:configfile=${ECLIPSE_SCREEN_CONFIG}")
# The kills at random moments, twenty of each kind, run as one test for each task (film, data, video), so
# that they run beside each other and beside the rest; under the sanitizers, whose runs look for memory
# errors rather than for the rare moment, five.
set_property(TEST signal_end_test APPEND PROPERTY ENVIRONMENT "GTEST_FILTER=-SignalEnd.AKillAtAnyMoment*")
foreach(task film data video)
  add_test(NAME signal_end_${task}_test COMMAND signal_end_test --gtest_filter=SignalEnd.AKillAtAnyMoment*)
  set_tests_properties(signal_end_${task}_test PROPERTIES TIMEOUT 300 LABELS offscreen
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${ECLIPSE_SCREEN_CONFIG};ECLIPSE_SIGNAL_TASK=${task}")
  if(ECLIPSE_SANITIZE)
    set_property(TEST signal_end_${task}_test APPEND PROPERTY ENVIRONMENT ECLIPSE_SIGNAL_REPETITIONS=5)
  endif()
endforeach()
# Its check of every line of the data files (regular expressions, over a hundred thousand lines) runs two
# and a half minutes without optimisation and seconds with it.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/SignalEndTest.cpp PROPERTIES COMPILE_OPTIONS -O2
  SKIP_PRECOMPILE_HEADERS ON)
