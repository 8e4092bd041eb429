# The timing mode: the light-travel-time model and the eclipse timer alone, then the whole simulation
# in process and on a real X server.
eclipse_test(eclipse_timer_test SOURCES EclipseTimerTest.cpp)
eclipse_test(timing_mode_test SOURCES TimingModeTest.cpp QT)

add_test(NAME timing_xvfb
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/xvfb_timing.sh $<TARGET_FILE:eclipsetiming>)
set_tests_properties(timing_xvfb PROPERTIES TIMEOUT 180 LABELS xvfb)
