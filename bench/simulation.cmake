eclipse_bench(simulation_bench SimulationBench.cpp)
target_compile_definitions(simulation_bench PRIVATE
  ECLIPSE_SCREEN_CONFIG="${CMAKE_SOURCE_DIR}/tests/screen-1600x1024.json")
