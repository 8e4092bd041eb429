# The drawing of one frame of the orbit scene.
eclipse_test(scene_drawing_test SOURCES SceneDrawingTest.cpp)
# The program on a screen with two device pixels to each of the window's: a desktop scale of 200 %.
eclipse_test(screen_density_test SOURCES ScreenDensityTest.cpp QT)
set_tests_properties(screen_density_test PROPERTIES ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/screen-3200x2048.json;QT_SCALE_FACTOR=2")
add_test(NAME screen_density_xvfb
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/xvfb_scale.sh $<TARGET_FILE:eclipsetiming>)
set_tests_properties(screen_density_xvfb PROPERTIES TIMEOUT 180 LABELS xvfb)
