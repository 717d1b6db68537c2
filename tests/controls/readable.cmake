# The rule that makes a text or a mark read on its ground, light or dark.
zol_add_test(tst_readable SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_readable.cpp LIBS zol_controls zol_test_palette)
