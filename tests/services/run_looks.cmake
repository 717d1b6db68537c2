# The looks at the user's paths during one Process command.
zol_add_test(tst_run_looks SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_run_looks.cpp LIBS zol_services)
