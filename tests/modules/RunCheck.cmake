# Runs the module include check on BackEdge.h as a file of engine/render and compares the
# problems it names with those expected: each refused include, and none of the allowed ones.
execute_process(
  COMMAND ${CMAKE_COMMAND} -DMODULE=render "-DALLOWED=render;base;math;files" "-DHEADERS=GLES2/;png.h"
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
foreach(expected "engine/render may not use the scene module" "includes Data/AllUserData.h, which is not an engine header"
                 "may not use SDL.h: it is another module's job")
  string(FIND "${output}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing \"${expected}\" in: ${output}")
  endif()
endforeach()
foreach(allowed "Texture2D.h" "engine/base/Log.h" "gl2.h" "<vector>")
  string(FIND "${output}" "${allowed}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the allowed include ${allowed} was refused: ${output}")
  endif()
endforeach()
