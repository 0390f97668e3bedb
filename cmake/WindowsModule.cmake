# The Windows form of a module, for MinGW-w64 (GCC's flags and binutils),
# included by NoiseModule.cmake on Windows.
#
# A module is matlab/<name>.mexw64: a DLL that exports exactly the named
# entry points and imports its host calls by name from libmx.dll and
# libmex.dll, through import libraries made here from host/windows/*.def
# (the real host's import libraries are not needed). It carries its own
# C and C++ runtime (-static), so that it needs no MinGW DLL beside it.
#
# The stand-in host's mexErrMsgTxt (libmex.dll) leaves a module by a C++
# exception that the loader (in the test program) catches. Every image here,
# module, stand-in DLL and program, carries the static runtime: on 64-bit
# Windows GCC unwinds through the system's table-based (SEH) unwinder, which
# walks each image's own unwind tables and personality routine, so one
# exception crosses images that each hold their own copy; the exception
# object lives in the one C heap of msvcrt.dll. A shared libstdc++ would
# serve as well, but a module could then not load where that DLL is absent.
#
# Programs and DLLs go into bin/, so that every test finds the stand-in
# libmx.dll and libmex.dll beside it.

if(NOT MINGW)
  message(FATAL_ERROR "The Windows modules are built with MinGW-w64 only "
                      "(cmake/toolchains/mingw-w64-x86_64.cmake); with MSVC use build_noise.m")
endif()

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")

if(NOT CMAKE_DLLTOOL)
  get_filename_component(_noise_bin_dir "${CMAKE_CXX_COMPILER}" DIRECTORY)
  find_program(CMAKE_DLLTOOL NAMES x86_64-w64-mingw32-dlltool dlltool HINTS "${_noise_bin_dir}")
endif()

# One import library per host DLL, from its list of calls.
set(_noise_import_dir "${CMAKE_BINARY_DIR}/import")
set(NOISE_WINDOWS_IMPORT_LIBRARIES "")
foreach(_dll libmx libmex)
  set(_def "${PROJECT_SOURCE_DIR}/host/windows/${_dll}.def")
  set(_lib "${_noise_import_dir}/${_dll}.dll.a")
  add_custom_command(OUTPUT "${_lib}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${_noise_import_dir}"
    COMMAND ${CMAKE_DLLTOOL} --input-def "${_def}" --dllname ${_dll}.dll
                             --output-lib "${_lib}"
    DEPENDS "${_def}"
    COMMENT "Import library ${_dll}.dll.a from host/windows/${_dll}.def"
    VERBATIM)
  list(APPEND NOISE_WINDOWS_IMPORT_LIBRARIES "${_lib}")
endforeach()
add_custom_target(noise_import_libraries DEPENDS ${NOISE_WINDOWS_IMPORT_LIBRARIES})

# The MATLAB form of a module on Windows; the export list is a .def file,
# as the version script is on Linux.
function(noise_windows_module name sources libraries exports)
  set(_def "${CMAKE_CURRENT_BINARY_DIR}/${name}.def")
  set(_lines "LIBRARY ${name}${NOISE_MEX_SUFFIX}\nEXPORTS\n")
  foreach(_sym IN LISTS exports)
    string(APPEND _lines "  ${_sym}\n")
  endforeach()
  file(WRITE "${_def}" "${_lines}")

  add_library(${name}_matlab MODULE ${sources} "${_def}")
  target_compile_definitions(${name}_matlab PRIVATE NOISE_HOST_MEX_ABI)
  target_link_libraries(${name}_matlab PRIVATE noise_host ${libraries}
                        ${NOISE_WINDOWS_IMPORT_LIBRARIES})
  target_link_options(${name}_matlab PRIVATE -static "-Wl,--no-undefined")
  add_dependencies(${name}_matlab noise_import_libraries)
  set_target_properties(${name}_matlab PROPERTIES
    PREFIX "" SUFFIX "${NOISE_MEX_SUFFIX}" OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/matlab"
    LINK_DEPENDS "${NOISE_WINDOWS_IMPORT_LIBRARIES}")
endfunction()
