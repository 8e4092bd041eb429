# What becomes of errors that escape a tick.
eclipse_test(error_reporting_test SOURCES ErrorReportingTest.cpp QT)
# It reads the system's messages in German, Turkish and Japanese.
eclipse_tests_with_locales(error_reporting_test)
