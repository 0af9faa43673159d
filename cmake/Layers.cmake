# The program's layers, lowest first. Code of a layer sees only the folders of
# its own layer and of those below: each layer compiles against an include root
# of its own (build/layers/<layer>/) that holds links to those folders alone,
# never the source root. An #include that reaches upward finds no file and the
# build stops there; one with a ".." segment is refused by the include check
# (cmake/IncludeFence.cmake).
#
# A folder belongs to one layer; a folder inside another (tools/ui, app/model)
# is a layer of its own, so its parent's root leaves it out.
set(wininfo_owned_folders platform tools tools/ui inventory sysinfo app/model dialogs editor about notepad app ziplibs)

set(wininfo_layer_platform platform)
set(wininfo_layer_tools ${wininfo_layer_platform} tools)
# The inventories read the system; the General page's probes use their drive
# and version readers, so system information sits above them.
set(wininfo_layer_inventory ${wininfo_layer_tools} inventory)
set(wininfo_layer_sysinfo ${wininfo_layer_inventory} sysinfo)
# What the window and both reports show: the table of inventories and the
# reports made from their records. No window, no box.
set(wininfo_layer_model ${wininfo_layer_sysinfo} app/model)
# The message boxes and the routines that show them, out of the collectors' reach.
set(wininfo_layer_boxes ${wininfo_layer_tools} tools/ui)
# The windows, lowest first: the dialogs, the editor and the About box know
# nothing of the notepad, the notepad nothing of the main window.
set(wininfo_windows_base ${wininfo_layer_sysinfo} tools/ui)
set(wininfo_layer_dialogs ${wininfo_windows_base} dialogs)
set(wininfo_layer_editor ${wininfo_windows_base} editor)
set(wininfo_layer_about ${wininfo_windows_base} about)
set(wininfo_layer_notepad ${wininfo_windows_base} dialogs editor ziplibs notepad)
set(wininfo_layer_app ${wininfo_windows_base} app/model dialogs editor about ziplibs notepad app)
# The ZIP libraries are programs of their own: their format code and the
# header-only pieces of platform/ made for them.
set(wininfo_layer_zip platform/CodePage.h platform/SystemError.h platform/FullPath.h platform/UniqueHandle.h
  platform/UniqueResource.h platform/BcryptHandles.h ziplibs)
set(wininfo_program_layers platform tools inventory sysinfo model boxes dialogs editor about notepad app)

# Links Entry (a folder or a file of the tree) into the include root Root, the
# folders above it made as real folders so that siblings can be left out.
function(wininfo_link_entry root entry)
  get_filename_component(parent ${root}/${entry} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${entry} ${root}/${entry} SYMBOLIC)
endfunction()

# Builds the include root of Layer from the folders and files it may see.
function(wininfo_make_layer_root layer)
  set(root ${CMAKE_BINARY_DIR}/layers/${layer})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  set(visible ${wininfo_layer_${layer}})
  foreach(entry ${visible})
    # Inside a folder linked whole already.
    set(covered FALSE)
    foreach(other ${visible})
      if(NOT other STREQUAL entry AND entry MATCHES "^${other}/")
        set(covered TRUE)
      endif()
    endforeach()
    if(covered)
      continue()
    endif()
    # A folder holding a layer this one may not see is linked entry by entry.
    set(hidden)
    foreach(owned ${wininfo_owned_folders})
      if(owned MATCHES "^${entry}/" AND NOT owned IN_LIST visible)
        list(APPEND hidden ${owned})
      endif()
    endforeach()
    if(NOT hidden)
      wininfo_link_entry(${root} ${entry})
      continue()
    endif()
    file(MAKE_DIRECTORY ${root}/${entry})
    file(GLOB children CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR}
      ${PROJECT_SOURCE_DIR}/${entry}/*)
    foreach(child ${children})
      if(NOT child IN_LIST hidden)
        wininfo_link_entry(${root} ${child})
      endif()
    endforeach()
  endforeach()
endfunction()

foreach(layer ${wininfo_program_layers} zip)
  wininfo_make_layer_root(${layer})
endforeach()

# The layer a source belongs to: that of the deepest owned folder holding it.
function(wininfo_layer_of source out)
  set(best "")
  foreach(owned ${wininfo_owned_folders})
    if(source MATCHES "^${owned}/")
      string(LENGTH "${owned}" length)
      string(LENGTH "${best}" best_length)
      if(length GREATER best_length)
        set(best ${owned})
      endif()
    endif()
  endforeach()
  set(layer "")
  foreach(candidate ${wininfo_program_layers})
    list(GET wininfo_layer_${candidate} -1 top)
    if(top STREQUAL best)
      set(layer ${candidate})
    endif()
  endforeach()
  if(NOT layer)
    message(FATAL_ERROR "${source}: its folder belongs to no layer")
  endif()
  set(${out} ${layer} PARENT_SCOPE)
endfunction()

# A library of one layer: its sources see that layer's include root only.
function(wininfo_layer_library target layer)
  add_library(${target} STATIC ${ARGN})
  wininfo_warnings(${target})
  target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/layers/${layer})
  foreach(source ${ARGN})
    wininfo_layer_of(${source} owner)
    if(NOT owner STREQUAL layer)
      message(FATAL_ERROR "${source} belongs to the layer ${owner}, not ${layer}")
    endif()
  endforeach()
endfunction()
