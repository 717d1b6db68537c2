# Dates and numbers kept as text in worksheets, read under each locale the
# program is used in: one executable, a run per locale.
if(TARGET zol_excel_lo)
  zol_add_locale_tests(tst_locale_texts SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_locale_texts.cpp
    LIBS zol_services zol_excel_lo LOCALES en_US en_GB de_DE fr_FR ja_JP)
endif()
