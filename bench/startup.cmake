# Start-up of the program against a bare Qt dialog program, on an X server.
add_executable(bare_dialog BareDialog.cpp)
target_link_libraries(bare_dialog PRIVATE Qt6::Widgets eclipse_options)
find_package(X11 REQUIRED)
add_executable(startup_bench StartupBench.cpp)
target_link_libraries(startup_bench PRIVATE benchmark::benchmark X11::xcb eclipse_options)
target_compile_definitions(startup_bench PRIVATE ECLIPSE_PROGRAM="$<TARGET_FILE:eclipsetiming>"
  BARE_DIALOG_PROGRAM="$<TARGET_FILE:bare_dialog>")
add_dependencies(startup_bench eclipsetiming bare_dialog)
