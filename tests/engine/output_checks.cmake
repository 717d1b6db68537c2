# What the Output File's checks make of the looks at the file and its folder.
zol_add_test(tst_output_checks SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_output_checks.cpp LIBS zol_engine TIMEOUT 60)
