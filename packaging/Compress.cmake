# cmake -DINPUT=... -DOUTPUT=...gz [-DSCDOC=scdoc -DSOURCE_DATE_EPOCH=...] -P Compress.cmake
#
# Compresses INPUT into OUTPUT as Debian wants documentation (gzip -9n: no
# name, no time stamp, so the same input always gives the same bytes); with
# SCDOC, first renders INPUT, a manual page's source, into roff, dated
# SOURCE_DATE_EPOCH.
if(SCDOC)
  set(ENV{SOURCE_DATE_EPOCH} "${SOURCE_DATE_EPOCH}")
  execute_process(COMMAND "${SCDOC}" INPUT_FILE "${INPUT}" OUTPUT_VARIABLE roff
                  ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "scdoc ${INPUT}: ${errors}")
  endif()
  get_filename_component(plain "${OUTPUT}" NAME_WLE)
  get_filename_component(folder "${OUTPUT}" DIRECTORY)
  set(INPUT "${folder}/${plain}")
  file(WRITE "${INPUT}" "${roff}")
endif()
execute_process(COMMAND gzip -9nc "${INPUT}" OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip ${INPUT} failed")
endif()
