# The program under the desktops schools run: a Wayland session beside X and natively on Wayland (weston,
# headless), and window managers that frame, minimise and stack windows each their own way.
foreach(mode beside-x native)
  add_test(NAME wayland_${mode}
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/wayland_session.sh $<TARGET_FILE:eclipsetiming> ${mode})
  set_tests_properties(wayland_${mode} PROPERTIES TIMEOUT 180 LABELS xvfb)
endforeach()

# openbox: every showing of the question asks for a frame without buttons; a minimised question comes back.
add_test(NAME question_hint_openbox
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/xvfb_desktop.sh $<TARGET_FILE:eclipsetiming> hint)
# icewm, set to give the program's windows a title bar whatever they ask, and a tall one: the question is
# placed by its whole frame, which the help page keeps free.
add_test(NAME question_frame_icewm
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/xvfb_desktop.sh $<TARGET_FILE:eclipsetiming> frame)
# icewm with its task bar: the main window covers it.
add_test(NAME fullscreen_icewm
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/xvfb_desktop.sh $<TARGET_FILE:eclipsetiming> fullscreen)
set_tests_properties(question_hint_openbox PROPERTIES TIMEOUT 180 LABELS xvfb ENVIRONMENT ECLIPSE_TEST_WM=openbox)
set_tests_properties(question_frame_icewm PROPERTIES TIMEOUT 180 LABELS xvfb
  ENVIRONMENT "ECLIPSE_TEST_WM=icewm;ECLIPSE_TEST_ICEWM_CONFIG=${CMAKE_CURRENT_SOURCE_DIR}/icewm-title-bar")
set_tests_properties(fullscreen_icewm PROPERTIES TIMEOUT 180 LABELS xvfb ENVIRONMENT ECLIPSE_TEST_WM=icewm)
