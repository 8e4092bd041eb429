# The panel's lines and key "d"'s file, in process, in the German locale: every number with a decimal point.
eclipse_test(status_panel_test SOURCES StatusPanelTest.cpp QT)
eclipse_test(curve_export_test SOURCES CurveExportTest.cpp QT)
eclipse_tests_in_german(status_panel_test curve_export_test)

# The panel and key "d" in the real program under Xvfb, with real key presses, in the German locale.
add_test(NAME data_panel_xvfb
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/xvfb_data.sh $<TARGET_FILE:eclipsetiming>)
set_tests_properties(data_panel_xvfb PROPERTIES TIMEOUT 180 LABELS xvfb)
eclipse_tests_in_german(data_panel_xvfb SCRIPT)
