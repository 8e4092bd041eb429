eclipse_bench(timing_bench TimingBench.cpp)
target_compile_definitions(timing_bench PRIVATE
  ECLIPSE_SCREEN_CONFIG="${CMAKE_SOURCE_DIR}/tests/screen-1600x1024.json")
