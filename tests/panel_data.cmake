eclipse_test(status_panel_test SOURCES StatusPanelTest.cpp QT)
