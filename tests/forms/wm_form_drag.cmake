# The Summary and the Configuration Errors forms maximised and dragged by a
# hand onto a monitor of another scale, under openbox (and the Summary at the
# slow pace under xfwm4).
find_library(ZOL_X11_LIBRARY X11 REQUIRED)
find_library(ZOL_XTST_LIBRARY Xtst REQUIRED)
find_path(ZOL_XTST_INCLUDE X11/extensions/XTest.h REQUIRED)
foreach(wm openbox xfwm4)
  zol_add_test(tst_wm_form_drag_${wm} SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_wm_form_drag.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FormsTestKit.h ${CMAKE_CURRENT_LIST_DIR}/ProcessFormsEnv.h
    ${CMAKE_CURRENT_LIST_DIR}/SummarySample.h ${CMAKE_CURRENT_LIST_DIR}/WmStarts.h
    ${CMAKE_SOURCE_DIR}/tests/WmDisplay.h ${CMAKE_SOURCE_DIR}/tests/WmWindows.h
    LIBS zol_forms zol_wm_display ${ZOL_XTST_LIBRARY} ${ZOL_X11_LIBRARY} TIMEOUT 600)
  target_include_directories(tst_wm_form_drag_${wm} PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_SOURCE_DIR}/tests
    ${CMAKE_SOURCE_DIR}/tests/services/forms ${CMAKE_SOURCE_DIR}/tests/engine ${ZOL_XTST_INCLUDE})
endforeach()
target_compile_definitions(tst_wm_form_drag_xfwm4 PRIVATE ZOL_TEST_UNDER_XFWM4=1)
