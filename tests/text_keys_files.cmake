# Text output, the key queue and the delay, BMP files, and the image and text-page operations.
eclipse_test(bmp_file_test SOURCES BmpFileTest.cpp)
eclipse_test(text_output_test SOURCES TextOutputTest.cpp QT)
eclipse_test(key_queue_test SOURCES KeyQueueTest.cpp QT)
eclipse_test(image_text_files_test SOURCES ImageTextFilesTest.cpp QT)
