eclipse_test(status_panel_test SOURCES StatusPanelTest.cpp QT)
eclipse_test(curve_export_test SOURCES CurveExportTest.cpp QT)
target_compile_definitions(curve_export_test PRIVATE ECLIPSETIMING_VERSION="${PROJECT_VERSION}")

# The panel and key "d" in the real program under Xvfb, with real key presses.
add_test(NAME data_panel_xvfb
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/xvfb_data.sh $<TARGET_FILE:eclipsetiming>)
set_tests_properties(data_panel_xvfb PROPERTIES TIMEOUT 180 LABELS xvfb)
