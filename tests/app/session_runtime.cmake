# The program in a session whose runtime folder will not hold its lock, the
# session's compositor (weston's headless back end) and bus in it: the folder
# stays the session's, for the toolkit and every process the program starts.
# OTHER_USER: a short folder under /tmp for the sockets.
if(TARGET program_probe)
  zol_add_test(tst_session_runtime SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_session_runtime.cpp
               ${CMAKE_CURRENT_LIST_DIR}/ProbeProgram.h
               LIBS Qt6::Core Qt6::DBus TIMEOUT 900 LABELS office OTHER_USER)
  zol_test_starts(tst_session_runtime program_probe)
endif()
