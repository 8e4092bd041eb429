# Number formatting and parsing: plain functions, no window needed.
eclipse_test(numbers_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/NumbersTest.cpp)
