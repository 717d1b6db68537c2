# The one conversion between the toolkit's pixels and the screen's.
zol_add_test(tst_screen_pixels SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_screen_pixels.cpp LIBS zol_platform)
