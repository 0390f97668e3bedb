# noise_add_module(NAME <name> EXPORTS <symbol>...)
# noise_add_module_library(<target> MODULES <name>...)
#
# noise_add_module builds one MEX module from its sources in sources.txt
# (cmake/NoiseSources.cmake reads the list) in two forms:
#   matlab/<name>.<mexext> the real host's binary interface, linked against
#                         the host's libmx and libmex by name (the stand-in
#                         host provides both for the tests);
#   octave/<name>.mex     the same sources against GNU Octave's own mex.h,
#                         when Octave's development files are installed for
#                         the machine the modules are built for; against an
#                         Octave whose mkoctfile marks MEX files (Octave 11)
#                         with that mark as well (cmake/OctaveMexMark.cmake);
#   oct/<name>.oct        the same sources as an Octave oct-file, over the
#                         host layer of host/octave/, with the module's help
#                         file as its docstring; built where octave/ is.
# octave/ and oct/ are folders of their own: in one folder Octave would
# take the .oct and hide the .mex.
# Each form exports exactly the named symbols, the Octave MEX form also its
# mark where it has one. noise_add_module_library
# makes a static library of the listed sources of the named modules,
# compiled for the MATLAB interface, for the tests and tools to link.
#
# MATLAB's file suffix and the linker's export list depend on the platform:
#   Linux    .mexa64 (aarch64 too: MATLAB names no other suffix for Linux,
#            and the tests and the loader find the modules by that name);
#            a version script;
#   macOS    .mexmaca64 (arm64), .mexmaci64 (x86-64); an exported-symbols
#            list (C names with a leading underscore);
#   Windows  .mexw64; no version script: a .def export list
#            (cmake/WindowsModule.cmake, MinGW-w64).

set(NOISE_HAVE_OCTAVE OFF)
if(_noise_octave_off)
  set(_noise_octave_absent "${_noise_octave_off}")
elseif(CMAKE_CROSSCOMPILING)
  # mkoctfile and Octave's headers found here are the build machine's.
  set(_noise_octave_absent "the build is a cross build and this machine's Octave is not the target's")
else()
  find_program(NOISE_MKOCTFILE NAMES mkoctfile)
  set(_noise_octave_absent "Octave's development files, package octave-dev (liboctave-dev on Debian 11), were not found")
endif()
if(NOISE_MKOCTFILE AND NOT CMAKE_CROSSCOMPILING AND NOT _noise_octave_off)
  execute_process(COMMAND ${NOISE_MKOCTFILE} -p INCFLAGS
                  OUTPUT_VARIABLE _oct_incflags OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE _oct_rc1)
  separate_arguments(_oct_incflags UNIX_COMMAND "${_oct_incflags}")
  set(_oct_includes "")
  foreach(_flag IN LISTS _oct_incflags)
    string(REGEX REPLACE "^-I" "" _dir "${_flag}")
    list(APPEND _oct_includes "${_dir}")
  endforeach()
  find_file(NOISE_OCTAVE_MEX_H mex.h PATHS ${_oct_includes} NO_DEFAULT_PATH)
  if(_oct_rc1 EQUAL 0 AND NOISE_OCTAVE_MEX_H)
    set(NOISE_HAVE_OCTAVE ON)
    set(NOISE_OCTAVE_INCLUDES ${_oct_includes})
    include(${CMAKE_CURRENT_LIST_DIR}/OctaveMexMark.cmake)
    noise_octave_mex_soversion(${NOISE_MKOCTFILE} NOISE_OCTAVE_MEX_SOVERSION)
    if(NOT NOISE_OCTAVE_MEX_SOVERSION STREQUAL "")
      noise_octave_mex_mark_source(${NOISE_OCTAVE_MEX_SOVERSION} NOISE_OCTAVE_MEX_MARK_SOURCE)
    endif()
  endif()
endif()
if(NOISE_HAVE_OCTAVE)
  message(STATUS "Octave modules: building against ${NOISE_OCTAVE_MEX_H}")
  if(NOISE_OCTAVE_MEX_SOVERSION STREQUAL "")
    message(STATUS "Octave MEX files: no mark (this Octave's mkoctfile gives none)")
  else()
    message(STATUS "Octave MEX files: marked with MEX interface version "
                   "${NOISE_OCTAVE_MEX_SOVERSION}, as this Octave's mkoctfile marks them")
  endif()
else()
  message(STATUS "Octave modules: not built (${_noise_octave_absent}); "
                 "the other targets are built")
endif()

# The file suffix of the MATLAB form, and how the linker is told the exports.
# On Windows the MATLAB form is a DLL with a .def export list, made by
# cmake/WindowsModule.cmake, and there is no Octave form.
if(WIN32)
  set(NOISE_MEX_SUFFIX ".mexw64")
  set(NOISE_EXPORT_STYLE none)
  include(${CMAKE_CURRENT_LIST_DIR}/WindowsModule.cmake)
elseif(APPLE)
  if(NOISE_TARGET_ARCH STREQUAL "aarch64")
    set(NOISE_MEX_SUFFIX ".mexmaca64")
  else()
    set(NOISE_MEX_SUFFIX ".mexmaci64")
  endif()
  set(NOISE_EXPORT_STYLE symbols_list)
else()
  set(NOISE_MEX_SUFFIX ".mexa64")
  set(NOISE_EXPORT_STYLE version_script)
endif()

# Writes the export list <name>.exports for this platform's linker; gives
# the link options that apply it (none where the sources export by
# themselves).
function(_noise_export_options name exports out)
  set(_options "")
  if(NOISE_EXPORT_STYLE STREQUAL "version_script")
    set(_script "${CMAKE_CURRENT_BINARY_DIR}/${name}.exports")
    list(JOIN exports "; " _globals)
    file(WRITE "${_script}" "{\n  global: ${_globals};\n  local: *;\n};\n")
    set(_options "-Wl,--version-script=${_script}")
  elseif(NOISE_EXPORT_STYLE STREQUAL "symbols_list")
    set(_script "${CMAKE_CURRENT_BINARY_DIR}/${name}.exports")
    list(TRANSFORM exports PREPEND "_")
    list(JOIN exports "\n" _lines)
    file(WRITE "${_script}" "${_lines}\n")
    set(_options "-Wl,-exported_symbols_list,${_script}")
  endif()
  set(${out} ${_options} PARENT_SCOPE)
endfunction()

# Links must resolve every symbol: a missing host routine is a build error.
if(APPLE)
  set(NOISE_NO_UNDEFINED "-Wl,-undefined,error")
elseif(WIN32)
  set(NOISE_NO_UNDEFINED "")
else()
  set(NOISE_NO_UNDEFINED "-Wl,--no-undefined")
endif()

# A module records only the libraries it uses (NEEDED on ELF targets),
# whichever compiler links it: Debian's GCC passes --as-needed by itself,
# clang does not, and would leave libstdc++ and libgcc_s named unused.
if(NOT APPLE AND NOT WIN32)
  set(NOISE_MODULE_LINK_OPTIONS "-Wl,--as-needed")
endif()

# One form of a module: target <name>_<form>, file <form>/<name><suffix>,
# exporting exactly <exports>.
function(_noise_module_form name form host_define suffix exports)
  add_library(${name}_${form} MODULE ${NOISE_MODULE_SOURCES_${name}})
  target_compile_definitions(${name}_${form} PRIVATE ${host_define})
  target_link_libraries(${name}_${form} PRIVATE noise_host)
  _noise_export_options(${name}_${form} "${exports}" _export_options)
  target_link_options(${name}_${form} PRIVATE ${_export_options} ${NOISE_MODULE_LINK_OPTIONS})
  set_target_properties(${name}_${form} PROPERTIES
    PREFIX "" SUFFIX "${suffix}" OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/${form}")
  if(EXISTS "${CMAKE_CURRENT_BINARY_DIR}/${name}_${form}.exports")
    set_target_properties(${name}_${form} PROPERTIES
      LINK_DEPENDS "${CMAKE_CURRENT_BINARY_DIR}/${name}_${form}.exports")
  endif()
  add_dependencies(modules ${name}_${form})
endfunction()

function(noise_add_module)
  cmake_parse_arguments(MOD "" "NAME" "EXPORTS" ${ARGN})
  if(NOT NOISE_MODULE_SOURCES_${MOD_NAME})
    message(FATAL_ERROR "sources.txt lists no source of module ${MOD_NAME}")
  endif()
  noise_set_source_flags(${NOISE_MODULE_SOURCES_${MOD_NAME}})
  if(WIN32)
    noise_windows_module(${MOD_NAME} "${NOISE_MODULE_SOURCES_${MOD_NAME}}" "" "${MOD_EXPORTS}")
    add_dependencies(modules ${MOD_NAME}_matlab)
    return()
  endif()
  _noise_module_form(${MOD_NAME} matlab NOISE_HOST_MEX_ABI "${NOISE_MEX_SUFFIX}"
                     "${MOD_EXPORTS}")
  target_link_libraries(${MOD_NAME}_matlab PRIVATE mx mex)
  target_link_options(${MOD_NAME}_matlab PRIVATE ${NOISE_NO_UNDEFINED})
  # No search path into this build: the host (MATLAB, or the programs of
  # the tests, which link the stand-in libmx and libmex) has both libraries
  # loaded before it opens a module, so the module runs as MATLAB ships it.
  set_target_properties(${MOD_NAME}_matlab PROPERTIES SKIP_BUILD_RPATH ON)

  if(NOISE_HAVE_OCTAVE)
    if(NOISE_OCTAVE_MEX_SOVERSION STREQUAL "")
      _noise_module_form(${MOD_NAME} octave NOISE_HOST_OCTAVE ".mex" "${MOD_EXPORTS}")
    else()
      _noise_module_form(${MOD_NAME} octave NOISE_HOST_OCTAVE ".mex"
                         "${MOD_EXPORTS};__octave_mex_soversion__")
      target_sources(${MOD_NAME}_octave PRIVATE "${NOISE_OCTAVE_MEX_MARK_SOURCE}")
    endif()
    noise_link_octave(${MOD_NAME}_octave)
    _noise_oct_form(${MOD_NAME})
  endif()
endfunction()

# The oct-file form: the module's sources, the Octave host layer and the
# DEFUN_DLD entry, whose docstring is made from inst/<name>.m. The entry's
# installer is the one symbol the oct-file exports.
find_program(NOISE_AWK NAMES awk gawk mawk)
function(_noise_oct_form name)
  if(NOT NOISE_AWK)
    message(FATAL_ERROR "The oct-file modules need awk to make their help text")
  endif()
  set(_doc_dir "${CMAKE_CURRENT_BINARY_DIR}/${name}_oct_doc")
  set(_doc "${_doc_dir}/module_doc.h")
  set(_help "${PROJECT_SOURCE_DIR}/inst/${name}.m")
  set(_awk "${PROJECT_SOURCE_DIR}/host/octave/help_doc.awk")
  add_custom_command(OUTPUT "${_doc}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${_doc_dir}"
    COMMAND ${NOISE_AWK} -v name=${name} -v "out=${_doc}" -f "${_awk}" "${_help}"
    DEPENDS "${_help}" "${_awk}"
    COMMENT "Help text of the ${name} oct-file"
    VERBATIM)
  set(_sources ${NOISE_MODULE_SOURCES_${name}}
               "${PROJECT_SOURCE_DIR}/host/octave/oct_call.cpp"
               "${PROJECT_SOURCE_DIR}/host/octave/oct_entry.cpp" "${_doc}")
  add_library(${name}_oct MODULE ${_sources})
  target_compile_definitions(${name}_oct PRIVATE NOISE_HOST_OCT_FILE)
  target_include_directories(${name}_oct PRIVATE "${_doc_dir}")
  target_link_libraries(${name}_oct PRIVATE noise_host)
  target_link_options(${name}_oct PRIVATE ${NOISE_MODULE_LINK_OPTIONS})
  set_target_properties(${name}_oct PROPERTIES
    PREFIX "" SUFFIX ".oct" OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/oct")
  noise_link_octave(${name}_oct)
  add_dependencies(modules ${name}_oct)
endfunction()

function(noise_add_module_library target)
  cmake_parse_arguments(LIB "" "" "MODULES" ${ARGN})
  set(_sources "")
  foreach(_module IN LISTS LIB_MODULES)
    list(APPEND _sources ${NOISE_MODULE_SOURCES_${_module}})
  endforeach()
  list(REMOVE_DUPLICATES _sources)
  noise_set_source_flags(${_sources})
  add_library(${target} STATIC ${_sources})
  target_compile_definitions(${target} PRIVATE NOISE_HOST_MEX_ABI)
  target_link_libraries(${target} PUBLIC noise_host)
endfunction()

# noise_link_octave(<target>): builds <target> against GNU Octave's mex.h and
# links it against none of Octave's libraries and with no run-time search
# path, so that the host's symbols resolve from whichever Octave loads the
# module (mkoctfile links a MEX file the same way up to Octave 9; Octave 11's
# links liboctmex, which octave and octave-cli have loaded already).
function(noise_link_octave target)
  target_include_directories(${target} SYSTEM PRIVATE ${NOISE_OCTAVE_INCLUDES})
  set_target_properties(${target} PROPERTIES SKIP_BUILD_RPATH ON)
  if(APPLE)
    target_link_options(${target} PRIVATE "-Wl,-undefined,dynamic_lookup")
  elseif(NOT WIN32)
    target_link_options(${target} PRIVATE "-Wl,-Bsymbolic")
  endif()
endfunction()
