# Whole runs on the in-memory server with the Output File on the test's own
# share that stops answering or fails, its looks made apart as the program
# makes them: at a run's start and just before the save.
if(TARGET zol_excel_lo AND TARGET zol_process_fixture)
  zol_add_test(tst_process_shares SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_process_shares.cpp
    LIBS zol_process_fixture zol_excel_lo ENV ${stall_fs_env} TIMEOUT 300)
  target_include_directories(tst_process_shares PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tests/excel)
  if(TARGET zol_stall_fs)
    zol_test_starts(tst_process_shares zol_stall_fs)
  endif()
endif()
