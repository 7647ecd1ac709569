# Runs the module include check on FIXTURE as a file of MODULE (allowed ALLOWED, declaring the
# third-party HEADERS) and compares the problems it names with those expected: each of REFUSED
# must be named, none of the includes in PASSED.
execute_process(
  COMMAND ${CMAKE_COMMAND} -DMODULE=${MODULE} "-DALLOWED=${ALLOWED}" "-DHEADERS=${HEADERS}"
          "-DTHIRD_PARTY=GLES2/;SDL;png.h" -DFILES=${FIXTURE} -DSTAMP=${STAMP} -DROOT=${ROOT} -P ${CHECK}
  RESULT_VARIABLE status
  ERROR_VARIABLE output)
string(REGEX REPLACE "[ \t\r\n]+" " " output "${output}")
if(status EQUAL 0)
  message(FATAL_ERROR "the check passed a file with a back edge")
endif()
if(EXISTS ${STAMP})
  message(FATAL_ERROR "the check left its stamp behind after a failure")
endif()
foreach(expected ${REFUSED})
  string(FIND "${output}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing \"${expected}\" in: ${output}")
  endif()
endforeach()
foreach(allowed ${PASSED})
  string(FIND "${output}" "${allowed}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the allowed include ${allowed} was refused: ${output}")
  endif()
endforeach()
