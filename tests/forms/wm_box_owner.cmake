# A message box and the progress form of a run raised while the user works in
# another program, under two real window managers (private Xvfb displays),
# clicks played through the X test extension.
find_library(ZOL_X11_LIBRARY X11 REQUIRED)
find_library(ZOL_XTST_LIBRARY Xtst REQUIRED)
find_path(ZOL_XTST_INCLUDE X11/extensions/XTest.h REQUIRED)
foreach(wm openbox metacity)
  zol_add_test(tst_wm_box_owner_${wm}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_wm_box_owner.cpp ${CMAKE_CURRENT_LIST_DIR}/FormsTestKit.h
            ${CMAKE_CURRENT_LIST_DIR}/FakeRunEnv.h
            ${CMAKE_SOURCE_DIR}/tests/WmDisplay.h ${CMAKE_SOURCE_DIR}/tests/WmWindows.h
    LIBS zol_startup zol_forms zol_excel_fake zol_wm_display ${ZOL_XTST_LIBRARY} ${ZOL_X11_LIBRARY} TIMEOUT 300)
  target_include_directories(tst_wm_box_owner_${wm} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${ZOL_XTST_INCLUDE})
endforeach()
target_compile_definitions(tst_wm_box_owner_metacity PRIVATE ZOL_TEST_UNDER_METACITY=1)
