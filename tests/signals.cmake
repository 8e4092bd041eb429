# The program ended by signals while it writes its files: the probe is the program's own set-up with the
# proposed answers given, and the test kills it at random moments.
add_executable(signal_probe ${CMAKE_CURRENT_LIST_DIR}/SignalProbe.cpp)
target_link_libraries(signal_probe PRIVATE simulation eclipse_options)
eclipse_test(signal_end_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/SignalEndTest.cpp)
target_compile_definitions(signal_end_test PRIVATE SIGNAL_PROBE="$<TARGET_FILE:signal_probe>")
add_dependencies(signal_end_test signal_probe)
set_property(TEST signal_end_test APPEND PROPERTY ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen:configfile=${ECLIPSE_SCREEN_CONFIG}")
# Twenty kills of each kind; under the sanitizers, whose runs look for memory errors rather than for the
# rare moment, five.
if(ECLIPSE_SANITIZE)
  set_property(TEST signal_end_test APPEND PROPERTY ENVIRONMENT ECLIPSE_SIGNAL_REPETITIONS=5)
endif()
