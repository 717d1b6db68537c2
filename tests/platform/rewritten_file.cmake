# What a file rewritten whole keeps of the one it replaces: its place behind
# links, its group.
zol_add_test(tst_rewritten_file SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_rewritten_file.cpp LIBS zol_platform)
target_include_directories(tst_rewritten_file PRIVATE ${CMAKE_SOURCE_DIR}/tests)
