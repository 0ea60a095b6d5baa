# cmake -DTRAINER=... -DHELPER=... -P NeededLibraries.cmake
# Fails unless the helper needs libcurl and the trainer does not.
foreach(program TRAINER HELPER)
  execute_process(COMMAND readelf --dynamic "${${program}}"
    OUTPUT_VARIABLE dynamic RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "readelf cannot read ${${program}}")
  endif()
  string(REGEX MATCHALL "Shared library: \\[[^]]*\\]" needed "${dynamic}")
  string(FIND "${needed}" "libcurl" at)
  if(program STREQUAL "TRAINER" AND NOT at EQUAL -1)
    message(FATAL_ERROR "the trainer needs libcurl: ${needed}")
  endif()
  if(program STREQUAL "HELPER" AND at EQUAL -1)
    message(FATAL_ERROR "the helper does not need libcurl: ${needed}")
  endif()
endforeach()
