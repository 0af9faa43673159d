# The include fence: every header of the program and of the ZIP libraries is
# compiled once against the include root of its own layer, so a header that
# reaches a higher folder stops the build even when no source of that layer
# includes it yet; and no include may hold a ".." segment, which would find any
# file of the tree whatever its layer.

set(wininfo_fence_sources)
foreach(layer ${wininfo_program_layers} zip)
  if(layer STREQUAL "zip")
    set(own ziplibs)
  else()
    list(GET wininfo_layer_${layer} -1 own)
  endif()
  file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
    ${PROJECT_SOURCE_DIR}/${own}/*.h ${PROJECT_SOURCE_DIR}/${own}/*.cpp)
  set(headers)
  foreach(file ${found})
    # A file inside a deeper layer's folder is that layer's.
    set(mine TRUE)
    foreach(owned ${wininfo_owned_folders})
      if(NOT owned STREQUAL own AND owned MATCHES "^${own}/" AND file MATCHES "^${owned}/")
        set(mine FALSE)
      endif()
    endforeach()
    if(NOT mine)
      continue()
    endif()
    list(APPEND wininfo_fence_sources ${PROJECT_SOURCE_DIR}/${file})
    if(file MATCHES "[.]h$")
      list(APPEND headers ${file})
    endif()
  endforeach()
  list(SORT headers)
  set(text "// Made by the build: each header of this layer, against its layer's include root.\n")
  # Headers that use sockets include winsock2.h, which must come before windows.h.
  if(WIN32)
    string(APPEND text "#include <winsock2.h>\n")
  endif()
  foreach(header ${headers})
    string(APPEND text "#include \"${header}\"\n")
  endforeach()
  set(unit ${CMAKE_BINARY_DIR}/layers/check/${layer}.cpp)
  file(CONFIGURE OUTPUT ${unit} CONTENT "${text}")
  if(WIN32)
    add_library(wininfo_fence_${layer} OBJECT ${unit})
    wininfo_warnings(wininfo_fence_${layer})
    target_include_directories(wininfo_fence_${layer} PRIVATE ${CMAKE_BINARY_DIR}/layers/${layer})
    # Part of every build, like the program itself.
    add_custom_target(wininfo_fence_${layer}_built ALL DEPENDS wininfo_fence_${layer})
  endif()
endforeach()

# No ".." segment in an include of the program or the ZIP libraries.
list(REMOVE_DUPLICATES wininfo_fence_sources)
set(wininfo_fence_stamp ${CMAKE_BINARY_DIR}/layers/check/relative-includes.stamp)
set(wininfo_fence_list ${CMAKE_BINARY_DIR}/layers/check/sources.txt)
string(REPLACE ";" "\n" wininfo_fence_lines "${wininfo_fence_sources}")
file(CONFIGURE OUTPUT ${wininfo_fence_list} CONTENT "${wininfo_fence_lines}\n")
add_custom_command(OUTPUT ${wininfo_fence_stamp}
  COMMAND ${CMAKE_COMMAND} -DSTAMP=${wininfo_fence_stamp} -DLIST=${wininfo_fence_list}
          -P ${PROJECT_SOURCE_DIR}/cmake/CheckRelativeIncludes.cmake
  DEPENDS ${wininfo_fence_sources} ${PROJECT_SOURCE_DIR}/cmake/CheckRelativeIncludes.cmake
  COMMENT "Checking that no include climbs out of its folder"
  VERBATIM)
add_custom_target(wininfo_fence_relative ALL DEPENDS ${wininfo_fence_stamp})
