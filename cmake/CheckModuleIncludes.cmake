# Checks the #include lines of one engine module (run by the build, see engine/CMakeLists.txt).
#   MODULE       the module's name
#   ALLOWED      the modules whose headers it may include (itself and those below it)
#   HEADERS      the third-party header prefixes it may include
#   THIRD_PARTY  every third-party header prefix that belongs to some module's job
#   FILES        its sources and headers
#   STAMP        written when every include is allowed
#   ROOT         the source tree, for the file names in the messages
# Any other engine header, any quoted header that is not the engine's or a declared third-party
# one (the game's headers among them) fails with one line per include.

cmake_minimum_required(VERSION 3.25)

# Sets out to TRUE when text begins with one of prefixes.
function(starts_with_any text prefixes out)
  set(${out} FALSE PARENT_SCOPE)
  foreach(prefix ${prefixes})
    string(FIND "${text}" "${prefix}" at)
    if(at EQUAL 0)
      set(${out} TRUE PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

set(problems)
foreach(file ${FILES})
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${lines})
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)([>\"])")
      continue()
    endif()
    set(quote ${CMAKE_MATCH_1})
    set(header ${CMAKE_MATCH_2})
    set(close ${CMAKE_MATCH_3})
    set(verdict)
    if(header MATCHES "^engine/([a-z]+)/")
      set(target ${CMAKE_MATCH_1})
      if(NOT target IN_LIST ALLOWED)
        set(verdict "engine/${MODULE} may not use the ${target} module")
      endif()
    else()
      starts_with_any("${header}" "${THIRD_PARTY}" thirdParty)
      starts_with_any("${header}" "${HEADERS}" declared)
      if(thirdParty AND NOT declared)
        set(verdict "engine/${MODULE} may not use ${header}: it is another module's job")
      elseif(quote STREQUAL "\"" AND NOT declared)
        set(verdict "engine/${MODULE} includes ${header}, which is not an engine header")
      endif()
    endif()
    if(verdict)
      file(RELATIVE_PATH shown ${ROOT} ${file})
      list(APPEND problems "${shown}: #include ${quote}${header}${close}: ${verdict}")
    endif()
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n" text)
  file(REMOVE ${STAMP})
  message(FATAL_ERROR "${text}")
endif()
file(TOUCH ${STAMP})
