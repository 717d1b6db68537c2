# Forms on two monitors side by side (one X screen split by RandR monitors,
# xrandr of x11-xserver-utils), under two window managers (private Xvfb
# displays with openbox and with metacity). Each start is a process of its own.
foreach(wm openbox metacity)
  zol_add_test(tst_wm_monitors_${wm}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_wm_monitors.cpp ${CMAKE_CURRENT_LIST_DIR}/FormsTestKit.h
            ${CMAKE_SOURCE_DIR}/tests/WmDisplay.h
    LIBS zol_forms zol_wm_display TIMEOUT 600)
endforeach()
target_compile_definitions(tst_wm_monitors_metacity PRIVATE ZOL_TEST_UNDER_METACITY=1)
