# Start-up in the test's own process; slow_sync.cpp slows the preferences'
# syncs where a function asks, as a busy disk does.
zol_add_test(tst_startup
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_startup.cpp ${CMAKE_SOURCE_DIR}/tests/slow_sync.cpp
  LIBS zol_startup ${CMAKE_DL_LIBS})
target_include_directories(tst_startup PRIVATE ${CMAKE_SOURCE_DIR}/tests)

# Start-up between real processes: the probe runs the program's start-up.
add_executable(startup_probe ${CMAKE_CURRENT_LIST_DIR}/startup_probe.cpp ${CMAKE_SOURCE_DIR}/tests/slow_sync.cpp
               ${CMAKE_SOURCE_DIR}/tests/refuse_writes.cpp ${CMAKE_SOURCE_DIR}/tests/refuse_reads.cpp)
target_link_libraries(startup_probe PRIVATE zol_startup ${CMAKE_DL_LIBS})
target_include_directories(startup_probe PRIVATE ${CMAKE_SOURCE_DIR}/tests)
set_target_properties(startup_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
zol_test_starts(tst_startup startup_probe)
zol_add_test(tst_startup_process SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_startup_process.cpp
             LIBS Qt6::Core TIMEOUT 180)
target_include_directories(tst_startup_process PRIVATE ${CMAKE_SOURCE_DIR}/tests)
zol_test_starts(tst_startup_process startup_probe)

# The whole program on a disk whose every sync takes 1 s (slow_sync.cpp
# stands in for the C library's syncs): the window answers while the
# preferences are written, and the end waits for the last write.
zol_add_test(tst_store_writes_apart
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_store_writes_apart.cpp ${CMAKE_SOURCE_DIR}/tests/slow_sync.cpp
  LIBS zol_startup ${CMAKE_DL_LIBS} TIMEOUT 180)
target_include_directories(tst_store_writes_apart PRIVATE ${CMAKE_SOURCE_DIR}/tests)

# The start on a display whose window manager drops the main form's first
# request to be mapped (private Xvfb, then openbox).
zol_add_test(tst_wm_startup SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_wm_startup.cpp
             LIBS Qt6::Widgets zol_wm_display TIMEOUT 300)
zol_test_starts(tst_wm_startup startup_probe)

# A box of the start shown while the splash stands, on a display managed by
# openbox (metacity stacks it above of itself): the preferences' first write
# refused by a full disk.
find_library(ZOL_X11_LIBRARY X11 REQUIRED)
find_library(ZOL_XTST_LIBRARY Xtst REQUIRED)
find_path(ZOL_XTST_INCLUDE X11/extensions/XTest.h REQUIRED)
zol_add_test(tst_wm_startup_box SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_wm_startup_box.cpp
             LIBS Qt6::Widgets zol_wm_display ${ZOL_XTST_LIBRARY} ${ZOL_X11_LIBRARY} TIMEOUT 300)
target_include_directories(tst_wm_startup_box PRIVATE ${ZOL_XTST_INCLUDE})
zol_test_starts(tst_wm_startup_box startup_probe)

# The program driven through its forms as a separate process, its boxes
# printed (program_probe), after a save to a share that stopped answering:
# the test's own FUSE file system (see tests/excel/lo_reliab.cmake).
if(TARGET zol_excel_lo AND TARGET zol_stall_fs)
  add_executable(program_probe ${CMAKE_CURRENT_LIST_DIR}/program_probe.cpp)
  target_link_libraries(program_probe PRIVATE zol_startup Qt6::Test)
  target_include_directories(program_probe PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  set_target_properties(program_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
  zol_add_test(tst_exit_after_stuck_save SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_exit_after_stuck_save.cpp
               ${CMAKE_CURRENT_LIST_DIR}/ProbeProgram.h
               LIBS Qt6::Core ENV ZOL_STALL_FS=$<TARGET_FILE:zol_stall_fs> TIMEOUT 900 LABELS office)
  zol_test_starts(tst_exit_after_stuck_save program_probe zol_stall_fs)
  # The same program with its temporary folder (TMPDIR) on that share, held
  # once the program is up or from its start, the spare server on and off.
  zol_add_test(tst_temp_folder_stuck SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_temp_folder_stuck.cpp
               ${CMAKE_CURRENT_LIST_DIR}/ProbeProgram.h
               LIBS Qt6::Core ENV ZOL_STALL_FS=$<TARGET_FILE:zol_stall_fs> TIMEOUT 900 LABELS office)
  zol_test_starts(tst_temp_folder_stuck program_probe zol_stall_fs)
endif()
