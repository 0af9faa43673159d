# System libraries are imported lazily: a library loaded with the program,
# before any of its code runs, is searched for in the program's own folder
# first, so a copy planted there (version.dll, say) would run with the rights
# of whoever starts the program. Under wine the system's own libraries import
# such libraries too (user32 imports version.dll, comdlg32 winspool.drv), so the
# program imports at load time nothing but kernel32 and the C runtime. It
# restricts the DLL search first thing (platform/DllSearch.h), and every
# delay-imported library is then loaded from System32 by full path
# (platform/SystemDllHook.cpp).
#
# The delay-import libraries are made at configure time, each from the
# compiler's own import library (its exports as nm lists them, in a fixed order).

set(wininfo_delayed_libraries user32 gdi32 comctl32 comdlg32 advapi32 shell32 ole32 oleaut32 ws2_32 version winspool
  netapi32 bcrypt)

# What the release files may import at load time (upper case): the KnownDLLs of
# Windows and comctl32 (through the manifest); checked after each link.
set(wininfo_load_time_imports ADVAPI32.DLL COMCTL32.DLL COMDLG32.DLL GDI32.DLL KERNEL32.DLL MSVCRT.DLL OLE32.DLL
  OLEAUT32.DLL SHELL32.DLL USER32.DLL WS2_32.DLL)

find_program(WININFO_DLLTOOL NAMES ${MINGW_TRIPLET}-dlltool REQUIRED)
find_program(WININFO_NM NAMES ${MINGW_TRIPLET}-nm REQUIRED)
# Named as the import libraries are, so that a -l option of a program linked
# with this folder first (wininfo_delay_all_imports) finds these.
set(wininfo_delay_dir ${CMAKE_BINARY_DIR}/delayload)
file(MAKE_DIRECTORY ${wininfo_delay_dir})

# The functions an import library names, as a .def file writes them: 32-bit
# symbols carry one more underscore and keep their stdcall decoration.
function(wininfo_import_library_exports name out)
  unset(import_library)
  find_library(import_library NAMES lib${name}.a NO_CACHE REQUIRED)
  execute_process(COMMAND ${WININFO_NM} ${import_library} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${WININFO_NM} cannot list ${import_library}")
  endif()
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    string(REGEX MATCHALL "__imp__[^\n\r ]+" exports "${symbols}")
    list(TRANSFORM exports REPLACE "^__imp__" "")
  else()
    string(REGEX MATCHALL "__imp_[^\n\r ]+" exports "${symbols}")
    list(TRANSFORM exports REPLACE "^__imp_" "")
  endif()
  list(REMOVE_DUPLICATES exports)
  list(SORT exports)
  set(${out} ${exports} PARENT_SCOPE)
endfunction()

# Some import libraries name kernel32's functions too (ws2_32's has LoadLibraryA):
# those stay kernel32's, or the loader would be loaded lazily through itself.
wininfo_import_library_exports(kernel32 kernel32_exports)
wininfo_import_library_exports(msvcrt msvcrt_exports)

foreach(name ${wininfo_delayed_libraries})
  wininfo_import_library_exports(${name} exports)
  list(REMOVE_ITEM exports ${kernel32_exports} ${msvcrt_exports})
  if(name STREQUAL "winspool")
    set(dll WINSPOOL.DRV)
  else()
    string(TOUPPER ${name}.dll dll)
  endif()
  list(JOIN exports "\n  " lines)
  file(CONFIGURE OUTPUT ${wininfo_delay_dir}/${name}.def CONTENT "LIBRARY \"${dll}\"\nEXPORTS\n  ${lines}\n")
  set(lib ${wininfo_delay_dir}/lib${name}.a)
  # --kill-at: the 32-bit library's names carry no decoration, its symbols do.
  set(kill_at)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(kill_at --kill-at)
  endif()
  if(${wininfo_delay_dir}/${name}.def IS_NEWER_THAN ${lib})
    # Relative names: dlltool names its symbols after the library's path, which must not depend on the folder.
    execute_process(COMMAND ${WININFO_DLLTOOL} --input-def ${name}.def --dllname ${dll}
                            --output-delaylib lib${name}.a ${kill_at}
                    WORKING_DIRECTORY ${wininfo_delay_dir}
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "dlltool could not make the delay-import library of ${dll}")
    endif()
  endif()
  # wininfo_delay_<name>: linked instead of <name>, imports that library lazily.
  # The helper that loads it on the first call comes with the compiler's runtime.
  add_library(wininfo_delay_${name} INTERFACE)
  target_link_libraries(wininfo_delay_${name} INTERFACE ${lib} delayimp)
endforeach()

# Target's delay imports are loaded from System32 by full path, and its build
# fails when its file imports at load time a library outside the list above.
function(wininfo_system_imports_only target)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/platform/SystemDllHook.cpp)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DFILE=$<TARGET_FILE:${target}>
            "-DALLOWED=${wininfo_load_time_imports}" -P ${PROJECT_SOURCE_DIR}/cmake/CheckImports.cmake
    VERBATIM)
endfunction()

# The helper that loads a delay-imported library, after the system libraries
# that every link ends with (an archive is searched once, in order).
string(APPEND CMAKE_C_STANDARD_LIBRARIES " -ldelayimp")
string(APPEND CMAKE_CXX_STANDARD_LIBRARIES " -ldelayimp")

# Every system library of Target but kernel32 and the C runtime imported lazily:
# its -l options find the delay-import libraries first.
function(wininfo_delay_all_imports target)
  target_link_directories(${target} BEFORE PRIVATE ${wininfo_delay_dir})
endfunction()
