# The input dialog and the numeric prompts, answered from timers on the offscreen platform.
eclipse_test(dialog_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/DialogTest.cpp QT)
