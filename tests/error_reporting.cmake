# What becomes of errors that escape a tick.
eclipse_test(error_reporting_test SOURCES ErrorReportingTest.cpp QT)
