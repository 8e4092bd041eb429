add_test(NAME program_xvfb
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/xvfb_program.sh $<TARGET_FILE:eclipsetiming>)
set_tests_properties(program_xvfb PROPERTIES TIMEOUT 180 LABELS xvfb)
add_test(NAME program_xvfb_openbox
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/xvfb_program.sh $<TARGET_FILE:eclipsetiming>)
set_tests_properties(program_xvfb_openbox PROPERTIES TIMEOUT 180 LABELS xvfb
  ENVIRONMENT ECLIPSE_TEST_WM=openbox)
add_test(NAME slowest_speed_xvfb
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/xvfb_slowest_speed.sh $<TARGET_FILE:eclipsetiming>)
set_tests_properties(slowest_speed_xvfb PROPERTIES TIMEOUT 180 LABELS xvfb)
eclipse_test(simulation_test SOURCES SimulationTest.cpp QT)
# The ticks with the real timer: they rest while the program waits for a key or an answer.
eclipse_test(idle_ticks_test SOURCES IdleTicksTest.cpp QT)

# Installed, the program finds its help page in the data directory and runs from any directory.
add_test(NAME installed_program_xvfb
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/install_check.sh ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/xvfb_program.sh)
set_tests_properties(installed_program_xvfb PROPERTIES TIMEOUT 180 LABELS "install;xvfb")
# The answers through the real questions, and the refusals' words and the shown p inside the screen: on the
# usual screen and on the narrowest one supported.
eclipse_test(answers_on_screen_test SOURCES AnswersOnScreenTest.cpp QT)
add_test(NAME answers_on_screen_test_800x600 COMMAND answers_on_screen_test)
set_tests_properties(answers_on_screen_test_800x600 PROPERTIES TIMEOUT 300 LABELS offscreen
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/screen-800x600.json")
