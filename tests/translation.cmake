# The program's words in German through the catalogues of po/: their completeness against the sources, the
# translation's mechanics, and the German screen (in process on the screens a school has, from 800 x 600
# up), with the build tree's catalogues and the German locale.
add_test(NAME translation_catalogue COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/translation_catalogue.sh ${PROJECT_SOURCE_DIR})
set_tests_properties(translation_catalogue PROPERTIES TIMEOUT 120 LABELS unit)

eclipse_unit_test(translation_test SOURCES TranslationTest.cpp)
add_dependencies(translation_test translations)
eclipse_tests_with_locales(translation_test)
set_property(TEST translation_test APPEND PROPERTY ENVIRONMENT ECLIPSE_TEST_CATALOGUES=${ECLIPSE_CATALOGUE_DIR})

eclipse_test(german_screen_test SOURCES GermanScreenTest.cpp QT)
add_dependencies(german_screen_test translations eclipsetiming)
target_compile_definitions(german_screen_test PRIVATE ECLIPSE_PROGRAM_DIR="${ECLIPSE_PROGRAM_DIR}")
eclipse_tests_in_german(german_screen_test)
set_property(TEST german_screen_test APPEND PROPERTY ENVIRONMENT ECLIPSE_TEST_CATALOGUES=${ECLIPSE_CATALOGUE_DIR})
# The German screen, and the lower half's layout in German, on the smaller screens too: nothing cut,
# nothing over anything else.
foreach(screen 800x600 1024x768 1280x720)
  add_test(NAME german_screen_test_${screen} COMMAND german_screen_test)
  add_test(NAME lower_half_test_german_${screen} COMMAND lower_half_test
    --gtest_filter=LowerHalfRun.EveryTextFitsTheScreenAndNoneCoversAnotherOrTheStrip)
  set_tests_properties(german_screen_test_${screen} lower_half_test_german_${screen} PROPERTIES TIMEOUT 300
    LABELS offscreen ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/screen-${screen}.json")
  eclipse_tests_in_german(german_screen_test_${screen} lower_half_test_german_${screen})
  set_property(TEST german_screen_test_${screen} lower_half_test_german_${screen} APPEND PROPERTY
    ENVIRONMENT ECLIPSE_TEST_CATALOGUES=${ECLIPSE_CATALOGUE_DIR})
endforeach()
add_dependencies(lower_half_test translations)
