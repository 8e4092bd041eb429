# Key "v": the screen as an H.264 MP4 video, read back with FFmpeg's own ffprobe and ffmpeg.
eclipse_test(screen_recorder_test SOURCES ScreenRecorderTest.cpp)
eclipse_test(video_recording_test SOURCES VideoRecordingTest.cpp QT)

# The real program under Xvfb with real key presses.
add_test(NAME video_xvfb COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/xvfb_video.sh $<TARGET_FILE:eclipsetiming> record)
set_tests_properties(video_xvfb PROPERTIES TIMEOUT 180 LABELS xvfb)
add_test(NAME video_display_lost_xvfb COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/xvfb_video.sh $<TARGET_FILE:eclipsetiming> display)
set_tests_properties(video_display_lost_xvfb PROPERTIES TIMEOUT 120 LABELS xvfb)
add_test(NAME video_folders_xvfb
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/xvfb_video.sh $<TARGET_FILE:eclipsetiming> folders)
set_tests_properties(video_folders_xvfb PROPERTIES TIMEOUT 240 LABELS xvfb ENVIRONMENT ECLIPSE_TEST_WM=openbox)
# Pictures, data and a video on exFAT through FUSE (a USB stick's file system); skipped where FUSE or a loop
# device cannot be had.
add_test(NAME files_exfat_xvfb COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/xvfb_exfat.sh $<TARGET_FILE:eclipsetiming>)
set_tests_properties(files_exfat_xvfb PROPERTIES TIMEOUT 120 LABELS xvfb SKIP_RETURN_CODE 77)
