# The program under the desktops schools run: a Wayland session beside X and natively on Wayland (weston,
# headless).
foreach(mode beside-x native)
  add_test(NAME wayland_${mode}
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/wayland_session.sh $<TARGET_FILE:eclipsetiming> ${mode})
  set_tests_properties(wayland_${mode} PROPERTIES TIMEOUT 180 LABELS xvfb)
endforeach()
