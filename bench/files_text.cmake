# SaveImage of the upper half of the screen (target: median <= 10 ms) and TextOutXY of a 60-character
# legend (target: <= 50 us).
eclipse_bench(files_text_bench FilesTextBench.cpp)
