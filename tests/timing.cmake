# The timing mode: the light-travel-time model and the eclipse timer alone, then the whole simulation
# in process and on a real X server.
eclipse_test(eclipse_timer_test SOURCES EclipseTimerTest.cpp)
