eclipse_bench(foundation_bench FoundationBench.cpp)
target_compile_definitions(foundation_bench PRIVATE
  ECLIPSE_SCREEN_CONFIG="${CMAKE_SOURCE_DIR}/tests/screen-1600x1024.json")
