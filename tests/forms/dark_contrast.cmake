# Every form's text and focus marks measured under the light and a dark
# palette: Fusion with a dark palette, and GTK's dark Adwaita on a private X
# display where Qt's GTK theme is installed.
zol_add_test(tst_dark_contrast SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_dark_contrast.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReadableProbe.h ${CMAKE_CURRENT_LIST_DIR}/FormsTestKit.h
  ${CMAKE_CURRENT_LIST_DIR}/SummarySample.h LIBS zol_forms zol_test_palette zol_wm_display)
target_include_directories(tst_dark_contrast PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_SOURCE_DIR}/tests/engine)
find_file(ZOL_QT_GTK_THEME libqgtk3.so PATHS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}/platformthemes
  /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/qt6/plugins/platformthemes NO_DEFAULT_PATH)
if(ZOL_QT_GTK_THEME)
  zol_register_test(tst_dark_contrast_gtk tst_dark_contrast
    ENV QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark)
endif()

# A Process on the in-memory server under both palettes: the summary reads,
# the Output File is the same.
zol_add_test(tst_dark_process SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_dark_process.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReadableProbe.h ${CMAKE_CURRENT_LIST_DIR}/FakeSchedule.h
  ${CMAKE_CURRENT_LIST_DIR}/FakeRunEnv.h LIBS zol_forms zol_excel_fake zol_test_palette)
target_include_directories(tst_dark_process PRIVATE ${CMAKE_CURRENT_LIST_DIR})
