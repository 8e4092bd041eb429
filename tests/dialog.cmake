# The input dialog and the numeric prompts, answered from timers on the offscreen platform.
eclipse_test(dialog_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/DialogTest.cpp QT)

# One check on a real X server (Xvfb without a window manager), typed with xdotool.
add_executable(dialog_xvfb_probe ${CMAKE_CURRENT_LIST_DIR}/DialogXvfbProbe.cpp)
# Built with the tests' precompiled header, and so with what it was made with.
target_link_libraries(dialog_xvfb_probe PRIVATE simulation GTest::gtest Qt6::Test eclipse_options eclipse_test_options)
target_precompile_headers(dialog_xvfb_probe REUSE_FROM qt_test_main)
add_test(NAME dialog_xvfb COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/dialog-xvfb.sh $<TARGET_FILE:dialog_xvfb_probe>)
set_tests_properties(dialog_xvfb PROPERTIES TIMEOUT 120 LABELS xvfb)
