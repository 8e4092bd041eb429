eclipse_test(status_panel_test SOURCES StatusPanelTest.cpp QT)
eclipse_test(curve_export_test SOURCES CurveExportTest.cpp QT)
target_compile_definitions(curve_export_test PRIVATE ECLIPSETIMING_VERSION="${PROJECT_VERSION}")
