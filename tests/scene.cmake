# The eclipse photometry and the drawing of one frame of the orbit scene.
eclipse_test(photometry_test SOURCES PhotometryTest.cpp AcceptedAnswersTest.cpp)
eclipse_test(scene_drawing_test SOURCES SceneDrawingTest.cpp)
