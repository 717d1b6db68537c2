# The main form's Process command with the Output File on the test's own share
# that stops answering (the stalling FUSE file system), the looks made apart
# as the program makes them, on the in-memory server.
if(TARGET zol_excel_lo)
  zol_add_test(tst_main_process_shares SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_main_process_shares.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FakeRunEnv.h LIBS zol_forms zol_excel_fake zol_excel_lo ENV ${stall_fs_env} TIMEOUT 300)
  target_include_directories(tst_main_process_shares PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tests/excel)
  if(TARGET zol_stall_fs)
    zol_test_starts(tst_main_process_shares zol_stall_fs)
  endif()
endif()
