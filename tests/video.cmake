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

# FFmpeg's libraries are loaded when the first video starts, not with the program: it names none of them.
add_test(NAME program_links_no_ffmpeg COMMAND sh -c
  "readelf -d \"$0\" | grep -q NEEDED || exit 2; ! readelf -d \"$0\" | grep -E 'NEEDED.*libav(codec|format|util)'"
  $<TARGET_FILE:eclipsetiming>)
set_tests_properties(program_links_no_ffmpeg PROPERTIES TIMEOUT 30 LABELS offscreen)
# Where one of them cannot be loaded, key "v" says which and what to install. The test puts a broken copy of
# libavcodec in a folder of its own, which the dynamic loader searches first.
# The folder must be there when the test starts: the loader leaves out of its search for good the folders
# it did not find at the start.
set(ECLIPSE_NO_FFMPEG_DIR ${CMAKE_CURRENT_BINARY_DIR}/without-ffmpeg)
file(MAKE_DIRECTORY ${ECLIPSE_NO_FFMPEG_DIR})
set_property(TEST video_recording_test APPEND PROPERTY ENVIRONMENT "GTEST_FILTER=-VideoWithoutFfmpeg.*")
add_test(NAME video_without_ffmpeg_test COMMAND video_recording_test --gtest_filter=VideoWithoutFfmpeg.*)
set_tests_properties(video_without_ffmpeg_test PROPERTIES TIMEOUT 120 LABELS offscreen
  SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]"
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${ECLIPSE_SCREEN_CONFIG};LD_LIBRARY_PATH=${ECLIPSE_NO_FFMPEG_DIR};ECLIPSE_TEST_NO_FFMPEG_DIR=${ECLIPSE_NO_FFMPEG_DIR}")
