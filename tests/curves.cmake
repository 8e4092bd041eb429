# The time base, the curves over many periods, the legends under the planet and the help page's layout.
eclipse_test(time_base_test SOURCES TimeBaseTest.cpp)
eclipse_test(curves_and_legends_test SOURCES CurvesAndLegendsTest.cpp QT)
