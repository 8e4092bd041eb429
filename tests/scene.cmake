# The drawing of one frame of the orbit scene.
eclipse_test(scene_drawing_test SOURCES SceneDrawingTest.cpp)
# The program on a screen with two device pixels to each of the window's: a desktop scale of 200 %.
eclipse_test(screen_density_test SOURCES ScreenDensityTest.cpp QT)
set_tests_properties(screen_density_test PROPERTIES ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/screen-3200x2048.json;QT_SCALE_FACTOR=2")
add_test(NAME screen_density_xvfb
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/xvfb_scale.sh $<TARGET_FILE:eclipsetiming>)
set_tests_properties(screen_density_xvfb PROPERTIES TIMEOUT 180 LABELS xvfb)
# The lower half's layout on the screens a school has: from 800 x 600 up (1600 x 1024 as every test).
eclipse_test(lower_half_test SOURCES LowerHalfTest.cpp QT)
foreach(screen 800x600 1024x768 1280x720)
  add_test(NAME lower_half_test_${screen} COMMAND lower_half_test)
  set_tests_properties(lower_half_test_${screen} PROPERTIES TIMEOUT 300 LABELS offscreen ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/screen-${screen}.json")
endforeach()
# And at a desktop scale of 200 %: the surface of 3200 x 2048 with text as tall on the screen as at 100 %.
add_test(NAME lower_half_test_scale2 COMMAND lower_half_test)
set_tests_properties(lower_half_test_scale2 PROPERTIES TIMEOUT 300 LABELS offscreen ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/screen-3200x2048.json;QT_SCALE_FACTOR=2")
add_test(NAME lower_half_xvfb
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/xvfb_layout.sh $<TARGET_FILE:eclipsetiming>)
set_tests_properties(lower_half_xvfb PROPERTIES TIMEOUT 180 LABELS xvfb)
add_test(NAME lower_half_xvfb_800x600
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/xvfb_layout.sh $<TARGET_FILE:eclipsetiming>)
set_tests_properties(lower_half_xvfb_800x600 PROPERTIES TIMEOUT 180 LABELS xvfb ENVIRONMENT ECLIPSE_TEST_SCREEN=800x600)
