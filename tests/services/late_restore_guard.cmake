# Whether a report of a restored form's window is the manager's late restore.
zol_add_test(tst_late_restore_guard SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_late_restore_guard.cpp LIBS zol_services)
