# Turns one HTML document into a PDF with a headless office.
#   SOFFICE  the office program   SRC  the HTML file
#   OUT_DIR  where the PDF goes   PROFILE  a private profile folder
#   SCRATCH  a folder of its own for the conversion, emptied first
# The office writes into the scratch folder (its temporaries there too), and
# only the finished PDF is moved beside the executable: a conversion cut
# short leaves nothing among the documents that would be installed.
get_filename_component(name ${SRC} NAME_WE)
set(pdf ${OUT_DIR}/${name}.pdf)
set(made ${SCRATCH}/${name}.pdf)
file(REMOVE ${pdf})
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${OUT_DIR} ${PROFILE} ${SCRATCH}/tmp)
set(ENV{TMPDIR} ${SCRATCH}/tmp)
# The office's first start on a fresh machine has been seen to abort
# (signal 6, "Unspecified Application Error") while one beside it on the same
# machine succeeded: an office that died of a signal gets one more start, on
# a profile set up anew. A conversion that fails in its own right fails.
foreach(attempt 1 2)
  execute_process(
    COMMAND ${SOFFICE} -env:UserInstallation=file://${PROFILE} --headless --norestore --nologo
            "--infilter=HTML (StarWriter)" --convert-to pdf:writer_pdf_Export --outdir ${SCRATCH} ${SRC}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
    TIMEOUT 300)
  # The office reports some failures only by leaving no file (or an empty one).
  set(size 0)
  if(EXISTS ${made})
    file(SIZE ${made} size)
  endif()
  if(rc EQUAL 0 AND NOT size EQUAL 0)
    break()
  endif()
  # 128 + the signal, as the launcher's shell reports it, or CMake's own word.
  if(attempt EQUAL 2 OR NOT (rc GREATER 128 OR rc MATCHES "[A-Za-z]"))
    message(FATAL_ERROR "Could not build ${pdf} (${rc}):\n${out}\n${err}")
  endif()
  message(STATUS "The office ended with ${rc} converting ${SRC}; starting it once more")
  file(REMOVE_RECURSE ${PROFILE} ${SCRATCH})
  file(MAKE_DIRECTORY ${PROFILE} ${SCRATCH}/tmp)
endforeach()
file(RENAME ${made} ${pdf})
file(REMOVE_RECURSE ${SCRATCH})
