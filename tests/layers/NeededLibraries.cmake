# cmake -DLIBRARY=libcurl -DWITH=... -DWITHOUT=... -P NeededLibraries.cmake
# Fails unless the program or library WITH needs LIBRARY and WITHOUT does not.
foreach(binary WITH WITHOUT)
  execute_process(COMMAND readelf --dynamic "${${binary}}"
    OUTPUT_VARIABLE dynamic RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "readelf cannot read ${${binary}}")
  endif()
  string(REGEX MATCHALL "Shared library: \\[[^]]*\\]" needed "${dynamic}")
  string(FIND "${needed}" "${LIBRARY}" at)
  if(binary STREQUAL "WITHOUT" AND NOT at EQUAL -1)
    message(FATAL_ERROR "${${binary}} needs ${LIBRARY}: ${needed}")
  endif()
  if(binary STREQUAL "WITH" AND at EQUAL -1)
    message(FATAL_ERROR "${${binary}} does not need ${LIBRARY}: ${needed}")
  endif()
endforeach()
