# cmake -DSTAMP=file -DLIST=sources.txt -P CheckRelativeIncludes.cmake
# Fails, naming each file and line, when an include climbs out of its folder.
file(STRINGS ${LIST} SOURCES)
set(bad "")
foreach(source ${SOURCES})
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][.][.][/\\\\]")
  foreach(line ${lines})
    string(APPEND bad "\n  ${source}: ${line}")
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "Includes must name their folder from the layer's root, never \"../\":${bad}")
endif()
file(TOUCH ${STAMP})
