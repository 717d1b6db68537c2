# Typing into the Cut Off Date on the main form, once for each locale the
# process is started in (Qt takes it from LANG and LC_ALL).
foreach(loc en_US de_DE fr_FR)
  zol_add_test(tst_cutoff_typing_${loc} SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_cutoff_typing.cpp
               ${CMAKE_CURRENT_LIST_DIR}/FormsTestKit.h ${CMAKE_CURRENT_LIST_DIR}/PagesTestKit.h
               LIBS zol_forms
               ENV LANG=${loc}.UTF-8 LC_ALL=${loc}.UTF-8 ZOL_TEST_LOCALE=${loc})
endforeach()
