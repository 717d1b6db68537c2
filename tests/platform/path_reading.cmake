# How a path the user gives is read: a ".." after a link as the kernel
# reads it.
zol_add_test(tst_path_reading SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_path_reading.cpp LIBS zol_platform)
target_include_directories(tst_path_reading PRIVATE ${CMAKE_SOURCE_DIR}/tests)
