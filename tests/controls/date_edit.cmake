# What keys typed into a date edit's parts name.
zol_add_test(tst_date_typing SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_date_typing.cpp LIBS zol_controls)
