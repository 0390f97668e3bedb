# Reads a .mexw64 module's export and import tables (objdump -p) and fails
# unless the module has the real host's binary interface on Windows:
#   - it exports exactly EXPORTS, by name;
#   - it imports from libmx.dll and libmex.dll, by name, only calls listed in
#     host/windows/libmx.def and libmex.def, and mexErrMsgTxt among them;
#   - every other DLL it imports is part of Windows: no MinGW runtime DLL
#     (libstdc++, libgcc, winpthread) has to lie beside it.
#   cmake -DOBJDUMP=<objdump> -DMODULE=<file.mexw64> -DEXPORTS=<a;b>
#         -DDEF_DIR=<host/windows> -P windows_module_exports.cmake
cmake_minimum_required(VERSION 3.18)

execute_process(COMMAND ${OBJDUMP} -p ${MODULE}
                OUTPUT_VARIABLE _dump RESULT_VARIABLE _rc ERROR_VARIABLE _error)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${MODULE} failed: ${_error}")
endif()
string(REPLACE "\n" ";" _lines "${_dump}")

set(_failures "")
macro(_fail text)
  string(APPEND _failures "  ${text}\n")
endmacro()

# Export table: the lines "[   i] name" after "[Ordinal/Name Pointer] Table".
set(_exports "")
set(_in_names OFF)
# Import tables: "DLL Name: x" opens a block of "vma hint name" lines.
set(_dll "")
set(_dlls "")
foreach(_line IN LISTS _lines)
  if(_line MATCHES "^\\[Ordinal/Name Pointer\\] Table")
    set(_in_names ON)
  elseif(_in_names AND _line MATCHES "^[ \t]*\\[ *[0-9]+\\] ([A-Za-z_0-9@]+)$")
    list(APPEND _exports "${CMAKE_MATCH_1}")
  elseif(_line MATCHES "^[ \t]*$")
    set(_in_names OFF)
    set(_dll "")
  elseif(_line MATCHES "DLL Name: (.+)$")
    string(TOLOWER "${CMAKE_MATCH_1}" _dll)
    list(APPEND _dlls "${_dll}")
    set(_imports_${_dll} "")
  elseif(_dll AND _line MATCHES "^[ \t]*[0-9a-f]+[ \t]+[0-9]+[ \t]+([A-Za-z_0-9@]+)")
    list(APPEND _imports_${_dll} "${CMAKE_MATCH_1}")
  elseif(_dll AND _line MATCHES "^[ \t]*[0-9a-f]+[ \t]+<none>")
    _fail("imports by ordinal from ${_dll}: ${_line}")
  endif()
endforeach()

list(SORT _exports)
set(_wanted ${EXPORTS})
list(SORT _wanted)
if(NOT _exports STREQUAL _wanted)
  _fail("exports [${_exports}], wanted exactly [${_wanted}]")
endif()

foreach(_host libmx libmex)
  if(NOT "${_host}.dll" IN_LIST _dlls)
    _fail("imports nothing from ${_host}.dll")
    continue()
  endif()
  file(STRINGS "${DEF_DIR}/${_host}.def" _def_lines REGEX "^  [A-Za-z_0-9]+$")
  string(STRIP "${_def_lines}" _listed)
  string(REGEX REPLACE ";[ ]+" ";" _listed "${_listed}")
  foreach(_name IN LISTS _imports_${_host}.dll)
    if(NOT _name IN_LIST _listed)
      _fail("imports ${_name} from ${_host}.dll, which ${_host}.def does not list")
    endif()
  endforeach()
endforeach()
if(NOT "mexErrMsgTxt" IN_LIST _imports_libmex.dll)
  _fail("does not import mexErrMsgTxt from libmex.dll")
endif()

foreach(_name IN LISTS _dlls)
  if(NOT _name MATCHES "^(libmx|libmex|kernel32|msvcrt|ucrtbase|api-ms-win-.*)\\.dll$")
    _fail("needs ${_name}, which Windows does not have")
  endif()
endforeach()

if(_failures)
  message(FATAL_ERROR "${MODULE}:\n${_failures}")
endif()
message(STATUS "${MODULE}: exports [${_exports}]; imports from [${_dlls}]")
