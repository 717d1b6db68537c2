# A form window's life between the program and the window manager.
zol_add_test(tst_frame_life SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_frame_life.cpp LIBS zol_services)
