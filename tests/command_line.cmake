# The program's arguments and its help page's place: plain functions, no window needed.
eclipse_test(command_line_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/CommandLineTest.cpp)
# Which display the program starts on: X, Wayland, or one line saying what is missing.
eclipse_test(display_choice_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/DisplayChoiceTest.cpp)

# The built program answers --help and --version, and refuses other arguments, without any display.
add_test(NAME command_line_no_display
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/command_line.sh $<TARGET_FILE:eclipsetiming> ${PROJECT_VERSION})
set_tests_properties(command_line_no_display PROPERTIES TIMEOUT 60 LABELS offscreen)
