# Forms on two monitors side by side (one X screen split by RandR monitors,
# xrandr of x11-xserver-utils), under two window managers (private Xvfb
# displays with openbox and with metacity). Each start is a process of its own.
foreach(wm openbox metacity)
  zol_add_test(tst_wm_monitors_${wm}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_wm_monitors.cpp ${CMAKE_CURRENT_LIST_DIR}/FormsTestKit.h
            ${CMAKE_CURRENT_LIST_DIR}/WmStarts.h
            ${CMAKE_SOURCE_DIR}/tests/WmDisplay.h ${CMAKE_SOURCE_DIR}/tests/WmWindows.h
    LIBS zol_forms zol_wm_display TIMEOUT 600)
endforeach()
target_compile_definitions(tst_wm_monitors_metacity PRIVATE ZOL_TEST_UNDER_METACITY=1)
# The same on monitors of 2 and of 1.5 screen pixels to the program's pixel
# (Xft.dpi 192 and 144): the executables run again with the scale.
foreach(wm openbox metacity)
  get_test_property(tst_wm_monitors_${wm} ENVIRONMENT monitors_env)
  get_test_property(tst_wm_monitors_${wm} LABELS monitors_labels)
  foreach(dpi 192 144)
    set(t tst_wm_monitors_${wm}_dpi${dpi})
    add_test(NAME ${t} COMMAND ${CMAKE_COMMAND} -DTEST_EXE=$<TARGET_FILE:tst_wm_monitors_${wm}> -DTEST_NAME=${t}
      -DOTHER_USER= -P ${CMAKE_SOURCE_DIR}/tests/run_isolated.cmake)
    set_tests_properties(${t} PROPERTIES ENVIRONMENT "${monitors_env};ZOL_TEST_XFT_DPI=${dpi}" TIMEOUT 600
      LABELS "${monitors_labels}")
  endforeach()
endforeach()
