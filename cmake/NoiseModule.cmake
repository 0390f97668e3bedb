# noise_add_module(NAME <name> SOURCES <src>... LIBRARIES <lib>... EXPORTS <symbol>...)
#
# Builds one MEX module from one set of sources in two forms:
#   matlab/<name>.mexa64  the real host's binary interface, linked against the
#                         host's libmx and libmex by name (the stand-in host
#                         provides both for the tests);
#   octave/<name>.mex     the same sources against GNU Octave's own mex.h,
#                         when Octave's development files are installed.
# Each form exports exactly the named symbols. On Windows the MATLAB form is
# matlab/<name>.mexw64 (cmake/WindowsModule.cmake) and there is no Octave form.

set(NOISE_MEX_SUFFIX ".mexa64")
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/WindowsModule.cmake)
endif()

# The build machine's mkoctfile describes its own Octave, not a cross target's.
if(NOT CMAKE_CROSSCOMPILING)
  find_program(NOISE_MKOCTFILE NAMES mkoctfile)
endif()
set(NOISE_HAVE_OCTAVE OFF)
if(NOISE_MKOCTFILE)
  execute_process(COMMAND ${NOISE_MKOCTFILE} -p INCFLAGS
                  OUTPUT_VARIABLE _oct_incflags OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE _oct_rc1)
  execute_process(COMMAND ${NOISE_MKOCTFILE} -p OCTLIBDIR
                  OUTPUT_VARIABLE _oct_libdir OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE _oct_rc2)
  execute_process(COMMAND ${NOISE_MKOCTFILE} -p OCTAVE_LIBS
                  OUTPUT_VARIABLE _oct_libs OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE _oct_rc3)
  separate_arguments(_oct_incflags UNIX_COMMAND "${_oct_incflags}")
  separate_arguments(_oct_libs UNIX_COMMAND "${_oct_libs}")
  set(_oct_includes "")
  foreach(_flag IN LISTS _oct_incflags)
    string(REGEX REPLACE "^-I" "" _dir "${_flag}")
    list(APPEND _oct_includes "${_dir}")
  endforeach()
  find_file(NOISE_OCTAVE_MEX_H mex.h PATHS ${_oct_includes} NO_DEFAULT_PATH)
  if(_oct_rc1 EQUAL 0 AND _oct_rc2 EQUAL 0 AND _oct_rc3 EQUAL 0 AND NOISE_OCTAVE_MEX_H)
    set(NOISE_HAVE_OCTAVE ON)
    set(NOISE_OCTAVE_INCLUDES ${_oct_includes})
    set(NOISE_OCTAVE_LIBDIR ${_oct_libdir})
    set(NOISE_OCTAVE_LIBS ${_oct_libs})
  endif()
endif()
if(NOISE_HAVE_OCTAVE)
  message(STATUS "Octave modules: building against ${NOISE_OCTAVE_MEX_H}")
elseif(CMAKE_CROSSCOMPILING)
  message(STATUS "Octave modules: not built in a cross build")
else()
  message(STATUS "Octave modules: not built (Octave's development files, package "
                 "octave-dev, were not found); the other targets are built")
endif()

# One form of a module: target <name>_<form>, file <form>/<name><suffix>.
function(_noise_module_form name form host_define suffix export_script)
  add_library(${name}_${form} MODULE ${MOD_SOURCES})
  target_compile_definitions(${name}_${form} PRIVATE ${host_define})
  target_link_libraries(${name}_${form} PRIVATE noise_host)
  target_link_options(${name}_${form} PRIVATE "-Wl,--version-script=${export_script}")
  set_target_properties(${name}_${form} PROPERTIES
    PREFIX "" SUFFIX "${suffix}" OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/${form}"
    LINK_DEPENDS "${export_script}")
endfunction()

function(noise_add_module)
  cmake_parse_arguments(MOD "" "NAME" "SOURCES;LIBRARIES;EXPORTS" ${ARGN})
  if(WIN32)
    noise_windows_module(${MOD_NAME} "${MOD_SOURCES}" "${MOD_LIBRARIES}" "${MOD_EXPORTS}")
    return()
  endif()
  set(_script "${CMAKE_CURRENT_BINARY_DIR}/${MOD_NAME}.exports")
  set(_globals "")
  foreach(_sym IN LISTS MOD_EXPORTS)
    string(APPEND _globals " ${_sym};")
  endforeach()
  file(WRITE "${_script}" "{\n  global:${_globals}\n  local: *;\n};\n")

  _noise_module_form(${MOD_NAME} matlab NOISE_HOST_MEX_ABI "${NOISE_MEX_SUFFIX}" "${_script}")
  target_link_libraries(${MOD_NAME}_matlab PRIVATE ${MOD_LIBRARIES} mx mex)
  target_link_options(${MOD_NAME}_matlab PRIVATE "-Wl,--no-undefined")

  if(NOISE_HAVE_OCTAVE)
    _noise_module_form(${MOD_NAME} octave NOISE_HOST_OCTAVE ".mex" "${_script}")
    target_link_libraries(${MOD_NAME}_octave PRIVATE ${MOD_LIBRARIES})
    noise_link_octave(${MOD_NAME}_octave)
  endif()
endfunction()

# noise_avx2_sources(<src>...)
#
# The AVX2 variant sources get -mavx2 (never FMA) when the target is x86-64;
# elsewhere they compile to empty units without it.
function(noise_avx2_sources)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
    set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                                PROPERTIES COMPILE_OPTIONS "-mavx2;-mno-fma")
  endif()
endfunction()

# noise_link_octave(<target>): builds <target> against GNU Octave's mex.h and
# links it with Octave's libraries, as every Octave module is.
function(noise_link_octave target)
  target_include_directories(${target} SYSTEM PRIVATE ${NOISE_OCTAVE_INCLUDES})
  target_link_directories(${target} PRIVATE ${NOISE_OCTAVE_LIBDIR})
  target_link_libraries(${target} PRIVATE ${NOISE_OCTAVE_LIBS})
  target_link_options(${target} PRIVATE "-Wl,-Bsymbolic")
endfunction()
