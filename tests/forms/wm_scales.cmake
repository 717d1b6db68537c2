# Forms on two monitors of different scales side by side (one X screen split
# by RandR monitors, a scale for each through QT_SCREEN_SCALE_FACTORS), under
# two window managers; the user's drags played through the X test extension.
# The main form's hand-paced drags are a run of their own under each manager
# (ZOL_TEST_SCALES_PART=drags); under xfwm4, chiefly the slow ones, a program
# of their own, on a display whose every monitor is an output.
find_library(ZOL_X11_LIBRARY X11 REQUIRED)
find_library(ZOL_XTST_LIBRARY Xtst REQUIRED)
find_path(ZOL_XTST_INCLUDE X11/extensions/XTest.h REQUIRED)
foreach(wm openbox metacity)
  set(exe tst_wm_scales_${wm})
  zol_add_test(${exe}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_wm_scales.cpp ${CMAKE_CURRENT_LIST_DIR}/FormsTestKit.h
            ${CMAKE_CURRENT_LIST_DIR}/WmStarts.h
            ${CMAKE_SOURCE_DIR}/tests/WmDisplay.h ${CMAKE_SOURCE_DIR}/tests/WmWindows.h
    LIBS zol_forms zol_wm_display ${ZOL_XTST_LIBRARY} ${ZOL_X11_LIBRARY} TIMEOUT 600)
  target_include_directories(${exe} PRIVATE ${ZOL_XTST_INCLUDE})
  zol_register_test(tst_wm_drags_${wm} ${exe} ENV ZOL_TEST_SCALES_PART=drags TIMEOUT 600)
endforeach()
target_compile_definitions(tst_wm_scales_metacity PRIVATE ZOL_TEST_UNDER_METACITY=1)
zol_add_test(tst_wm_drags_xfwm4
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_wm_scales.cpp ${CMAKE_CURRENT_LIST_DIR}/FormsTestKit.h
          ${CMAKE_CURRENT_LIST_DIR}/WmStarts.h
          ${CMAKE_SOURCE_DIR}/tests/WmDisplay.h ${CMAKE_SOURCE_DIR}/tests/WmWindows.h
  LIBS zol_forms zol_wm_display ${ZOL_XTST_LIBRARY} ${ZOL_X11_LIBRARY} TIMEOUT 600)
target_include_directories(tst_wm_drags_xfwm4 PRIVATE ${ZOL_XTST_INCLUDE})
target_compile_definitions(tst_wm_drags_xfwm4 PRIVATE ZOL_TEST_UNDER_XFWM4=1)
