# Precompiled headers shared by the tests.
#
# GCC's precompiled header is not clang's: clang-tidy given the compile
# commands of a GCC build wants this off (clangd leaves it out: .clangd).
option(ZOL_SHARE_TEST_HEADERS "Tests share precompiled headers of Qt's test library and widgets" ON)

# Qt's modules a target's compile sees: those reached through its links and
# their usage requirements (a link-only dependency passes none on).
function(zol_qt_modules_seen out target)
  set(todo ${target})
  set(seen)
  set(modules)
  while(todo)
    list(POP_FRONT todo t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    if(t MATCHES "^Qt6::(.+)$")
      list(APPEND modules ${CMAKE_MATCH_1})
    endif()
    get_target_property(imported ${t} IMPORTED)
    get_target_property(type ${t} TYPE)
    set(links)
    if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${t} LINK_LIBRARIES)
    else()
      get_target_property(links ${t} INTERFACE_LINK_LIBRARIES)
    endif()
    foreach(l IN LISTS links)
      if(NOT l MATCHES "^\\$<" AND TARGET ${l})
        get_target_property(alias ${l} ALIASED_TARGET)
        if(alias)
          set(l ${alias})
        endif()
        list(APPEND todo ${l})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES modules)
  list(SORT modules)
  set(${out} ${modules} PARENT_SCOPE)
endfunction()

# The test library's headers, and for a test of the forms the widgets', are
# most of what a test's compile parses. Tests of one folder that see the same
# Qt modules (and so define the same) share one precompiled header of them,
# made once; a test whose definitions would differ keeps its own parse.
function(zol_share_test_headers target)
  if(NOT ZOL_SHARE_TEST_HEADERS)
    return()
  endif()
  zol_qt_modules_seen(modules ${target})
  if(NOT "Test" IN_LIST modules)
    return()
  endif()
  list(JOIN modules "_" kind)
  string(MD5 folder "${CMAKE_CURRENT_BINARY_DIR}")
  string(SUBSTRING ${folder} 0 8 folder)
  set(donor zol_test_headers_${kind}_${folder})
  if(NOT TARGET ${donor})
    add_library(${donor} OBJECT ${CMAKE_SOURCE_DIR}/tests/test_headers.cpp)
    list(TRANSFORM modules PREPEND "Qt6::" OUTPUT_VARIABLE qt)
    target_link_libraries(${donor} PRIVATE ${qt})
    set(headers <QtTest>)
    if("Widgets" IN_LIST modules)
      list(APPEND headers <QtWidgets>)
    endif()
    target_precompile_headers(${donor} PRIVATE ${headers})
    set_target_properties(${donor} PROPERTIES AUTOMOC OFF)
  endif()
  target_precompile_headers(${target} REUSE_FROM ${donor})
  # Loading the header costs seconds: not for a file of plain C++ every test
  # has, nor for the meta-object file, empty where a test includes its own.
  set_source_files_properties(${CMAKE_SOURCE_DIR}/tests/ignore_sigpipe.cpp
    ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()
