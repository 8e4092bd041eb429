# The drawing of one frame of the orbit scene.
eclipse_test(scene_drawing_test SOURCES SceneDrawingTest.cpp)
