# Key "d" end to end: 9,000 rows (target: <= 10 ms) and 1,000,000 rows (target: <= 1 s).
eclipse_bench(curve_export_bench CurveExportBench.cpp)
target_include_directories(curve_export_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
