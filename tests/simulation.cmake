add_test(NAME program_xvfb
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/xvfb_program.sh $<TARGET_FILE:eclipsetiming>)
set_tests_properties(program_xvfb PROPERTIES TIMEOUT 180)
eclipse_test(simulation_test SOURCES SimulationTest.cpp QT)
