eclipse_bench(animation_load_bench AnimationLoadBench.cpp)
target_compile_definitions(animation_load_bench PRIVATE
  ECLIPSE_SCREEN_CONFIG="${CMAKE_SOURCE_DIR}/tests/screen-1600x1024.json")
