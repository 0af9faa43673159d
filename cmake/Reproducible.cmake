# The same commit built in any two folders gives byte-identical release files
# (scripts/check-reproducible.sh compares them): no folder of the build in the
# code or its debug information, and no time of the link in the files' headers.
# Inputs come in the order the CMake files list them, which is fixed.
if(WIN32)
  # The later map wins where both match: the build folder may lie inside the sources.
  add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>"
                      "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_BINARY_DIR}=build>")
  add_link_options(-Wl,--no-insert-timestamp)
  # objcopy writes the time into the copies it makes unless told a fixed one.
  set(WININFO_OBJCOPY ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0 ${CMAKE_OBJCOPY})
endif()
