# A browse dialog moved by the user's own hand under two real window managers
# (private Xvfb displays), its input played through the X test extension.
find_library(ZOL_X11_LIBRARY X11 REQUIRED)
find_library(ZOL_XTST_LIBRARY Xtst REQUIRED)
find_path(ZOL_XTST_INCLUDE X11/extensions/XTest.h REQUIRED)
foreach(wm openbox metacity)
  zol_add_test(tst_wm_browse_drag_${wm}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_wm_browse_drag.cpp ${CMAKE_CURRENT_LIST_DIR}/FormsTestKit.h
            ${CMAKE_SOURCE_DIR}/tests/WmDisplay.h
    LIBS zol_forms ${ZOL_XTST_LIBRARY} ${ZOL_X11_LIBRARY} TIMEOUT 300)
  target_include_directories(tst_wm_browse_drag_${wm} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${ZOL_XTST_INCLUDE})
endforeach()
target_compile_definitions(tst_wm_browse_drag_metacity PRIVATE ZOL_TEST_UNDER_METACITY=1)
# The same drags on screens of 2 and of 1.5 screen pixels to the program's
# pixel (Xft.dpi 192 and 144): the executables run again with the scale.
foreach(wm openbox metacity)
  get_test_property(tst_wm_browse_drag_${wm} ENVIRONMENT drag_env)
  get_test_property(tst_wm_browse_drag_${wm} LABELS drag_labels)
  foreach(dpi 192 144)
    set(t tst_wm_browse_drag_${wm}_dpi${dpi})
    add_test(NAME ${t} COMMAND ${CMAKE_COMMAND} -DTEST_EXE=$<TARGET_FILE:tst_wm_browse_drag_${wm}> -DTEST_NAME=${t}
      -DOTHER_USER= -P ${CMAKE_SOURCE_DIR}/tests/run_isolated.cmake)
    set_tests_properties(${t} PROPERTIES ENVIRONMENT "${drag_env};ZOL_TEST_XFT_DPI=${dpi}" TIMEOUT 300
      LABELS "${drag_labels}")
  endforeach()
endforeach()
