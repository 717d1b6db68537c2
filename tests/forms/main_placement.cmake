# The main form's placement record across program starts, under two window
# managers whose frames differ (private Xvfb displays with openbox and with
# metacity). Each start is a process of its own.
zol_add_test(tst_wm_main_restart
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_wm_main_restart.cpp ${CMAKE_CURRENT_LIST_DIR}/FormsTestKit.h
          ${CMAKE_CURRENT_LIST_DIR}/WmStarts.h
          ${CMAKE_SOURCE_DIR}/tests/WmDisplay.h ${CMAKE_SOURCE_DIR}/tests/WmWindows.h
  LIBS zol_forms zol_wm_display TIMEOUT 600)
# The small screen's first starts, and its maximise and restore cycles and
# its edges (also under xfwm4): runs of their own, from the same executable.
zol_register_test(tst_wm_small_screen_starts tst_wm_main_restart ENV ZOL_TEST_RESTART_PART=small-screen-starts TIMEOUT 600)
zol_register_test(tst_wm_small_screen_cycles tst_wm_main_restart ENV ZOL_TEST_RESTART_PART=small-screen TIMEOUT 600)
