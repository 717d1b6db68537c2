# The one rule that decides where a resizable form's frame goes.
zol_add_test(tst_form_place_rule SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_form_place_rule.cpp LIBS zol_services)
