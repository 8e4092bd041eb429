# Whole files that are named only when complete and never replace anything.
eclipse_test(file_writing_test SOURCES FileWritingTest.cpp)
