# Runs groff on the guide into this build's folder, then moves the result into place,
# so a failed run never leaves a half-written guide and two builds never write one file.
# -U lets the picture macro ask pdfinfo for each picture's size.
execute_process(COMMAND ${GROFF} -U -ms -mpdfpic -dguide-pictures=${PICTURES} -Tpdf ${SOURCE}
                OUTPUT_FILE ${WORK} ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR errors)
  message(FATAL_ERROR "groff could not make the user guide (are groff and poppler-utils installed?): ${errors}")
endif()
file(RENAME ${WORK} ${TARGET})
