# The program installed as a desktop program: the files in their places and passed by their validators,
# the help page found by the installed program, and the Debian package's contents and dependencies.
add_test(NAME installed_desktop_files
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/installed_desktop.sh ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR}
          ${ECLIPSE_APP_ID} ${PROJECT_VERSION})
set_tests_properties(installed_desktop_files PROPERTIES TIMEOUT 120 LABELS install)
eclipse_tests_with_locales(installed_desktop_files)

add_test(NAME installed_help_page_xvfb
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/installed_help_page_xvfb.sh ${CMAKE_BINARY_DIR})
set_tests_properties(installed_help_page_xvfb PROPERTIES TIMEOUT 120 LABELS "install;xvfb")

add_test(NAME debian_package
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/debian_package.sh ${CMAKE_BINARY_DIR} ${ECLIPSE_APP_ID} ${PROJECT_VERSION})
# cpack first brings the build up to date in the build directory: nothing else may run from it meanwhile.
set_tests_properties(debian_package PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE LABELS install)
