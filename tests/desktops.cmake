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

# fluxbox: the question lies above the full-screen main window, seen and with the focus, at every showing.
# openbox and icewm: a click on the main window brings a minimised question back. xfwm4 with xfce4-panel:
# a rolled-up question is unrolled, and the help page keeps the panel's rows free. KWin: the question is
# centred by the frame it reports. Without a window manager, at two projector sizes: the help page after
# Esc is the one of the start.
foreach(case "stacking;fluxbox" "click;openbox" "click;icewm" "shade;xfwm4" "kwin;kwin_x11")
  list(GET case 0 mode)
  list(GET case 1 wm)
  set(environment "ECLIPSE_TEST_WM=${wm}")
  if(wm STREQUAL "xfwm4")
    list(APPEND environment "ECLIPSE_TEST_PANEL=xfce4-panel")
  endif()
  add_test(NAME question_${mode}_${wm}
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/xvfb_desktop.sh $<TARGET_FILE:eclipsetiming> ${mode})
  set_tests_properties(question_${mode}_${wm} PROPERTIES TIMEOUT 180 LABELS xvfb SKIP_RETURN_CODE 77
    ENVIRONMENT "${environment}")
endforeach()
foreach(screen 1280x720 1024x768)
  add_test(NAME help_page_again_${screen}
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/xvfb_desktop.sh $<TARGET_FILE:eclipsetiming> page)
  set_tests_properties(help_page_again_${screen} PROPERTIES TIMEOUT 180 LABELS xvfb
    ENVIRONMENT ECLIPSE_TEST_SCREEN=${screen})
endforeach()
