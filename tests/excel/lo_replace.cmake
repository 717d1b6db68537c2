# The end of the safe save, where the Output File is replaced: through the
# save's seam without a server, on the stalling file system (lo_reliab.cmake,
# included before this file) and with the C library's fsync standing in for
# a disk that fails or is slow. The stand-in is preloaded into the test and
# does nothing until the test switches it on for a path.
if(TARGET zol_excel_lo)
  enable_language(C)
  add_library(zol_fsync_standin SHARED ${CMAKE_CURRENT_LIST_DIR}/fsync_standin.c)
  target_link_libraries(zol_fsync_standin PRIVATE ${CMAKE_DL_LIBS})
  set_target_properties(zol_fsync_standin PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin
    AUTOMOC OFF)
  set(replace_env LD_PRELOAD=$<TARGET_FILE:zol_fsync_standin>)
  if(TARGET zol_stall_fs)
    list(APPEND replace_env ZOL_STALL_FS=$<TARGET_FILE:zol_stall_fs>)
  endif()
  zol_add_test(tst_lo_replace SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_lo_replace.cpp LIBS zol_excel_lo
    ENV ${replace_env} TIMEOUT 600)
  add_dependencies(tst_lo_replace zol_fsync_standin)
  if(TARGET zol_stall_fs)
    zol_test_starts(tst_lo_replace zol_stall_fs)
  endif()
endif()
