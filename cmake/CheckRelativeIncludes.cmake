# cmake -DSTAMP=file -DLIST=sources.txt -P CheckRelativeIncludes.cmake
# Fails, naming each file and line, when an include names a ".." segment
# anywhere in its path ("../x.h", "./../x.h", "a/../../x.h", "a\..\x.h").
file(STRINGS ${LIST} SOURCES)
set(bad "")
foreach(source ${SOURCES})
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*).*$" "\\1" path "${line}")
    if(path MATCHES "(^|[/\\\\])[.][.]([/\\\\]|$)")
      string(APPEND bad "\n  ${source}: ${line}")
    endif()
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "Includes must name their folder from the layer's root, never \"..\":${bad}")
endif()
file(TOUCH ${STAMP})
