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
if(NOT rc EQUAL 0 OR size EQUAL 0)
  message(FATAL_ERROR "Could not build ${pdf} (${rc}):\n${out}\n${err}")
endif()
file(RENAME ${made} ${pdf})
file(REMOVE_RECURSE ${SCRATCH})
