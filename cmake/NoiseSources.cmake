# Reads sources.txt, the one list of every module's sources and of the flags
# of each kind of source, and answers for this build's compiler and target:
#   NOISE_MODULES                 the modules, in the list's order: the one
#                                 module list of every CMake file
#   NOISE_MODULE_SOURCES_<module> its sources, absolute paths
#   NOISE_COMPILER_FAMILY         gnu (GCC, Clang, Apple Clang, MinGW-w64) or msvc
#   NOISE_TARGET_ARCH             x86_64, aarch64, i686 (any 32-bit x86) or the
#                                 processor's own name
#   NOISE_FLAGS_ALL               the flags of every source (on 32-bit x86 with
#                                 those of i686)
#   NOISE_VARIANTS                the variants, in the list's order
# noise_source_flags(<file> <out>) gives the flags of one listed source's
# variant on this target (empty for plain sources, whose target is any, and
# for a variant of another target). A listed file that is missing, or a
# line the list does not define, stops the configure naming it.

set(NOISE_SOURCES_LIST "${PROJECT_SOURCE_DIR}/sources.txt")
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY
             CMAKE_CONFIGURE_DEPENDS "${NOISE_SOURCES_LIST}")

if(CMAKE_CXX_COMPILER_ID STREQUAL "MSVC" OR CMAKE_CXX_COMPILER_FRONTEND_VARIANT STREQUAL "MSVC")
  set(NOISE_COMPILER_FAMILY msvc)
else()
  set(NOISE_COMPILER_FAMILY gnu)
endif()

# The target processor: on macOS the one architecture asked for, if any.
set(_noise_processor "${CMAKE_SYSTEM_PROCESSOR}")
if(APPLE AND CMAKE_OSX_ARCHITECTURES)
  list(LENGTH CMAKE_OSX_ARCHITECTURES _noise_arch_count)
  if(NOT _noise_arch_count EQUAL 1)
    message(FATAL_ERROR "Build one architecture at a time (CMAKE_OSX_ARCHITECTURES=arm64 "
                        "or x86_64): each takes flags of its own")
  endif()
  set(_noise_processor "${CMAKE_OSX_ARCHITECTURES}")
endif()
string(TOLOWER "${_noise_processor}" _noise_processor)
if(_noise_processor MATCHES "^(x86_64|amd64|x64)$")
  set(NOISE_TARGET_ARCH x86_64)
elseif(_noise_processor MATCHES "^(aarch64|arm64)$")
  set(NOISE_TARGET_ARCH aarch64)
elseif(_noise_processor MATCHES "^(i[3-6]86|x86)$")
  set(NOISE_TARGET_ARCH i686)
else()
  set(NOISE_TARGET_ARCH "${_noise_processor}")
endif()

# One listed source: its module's, with its variant.
macro(_noise_list_source module file variant)
  if(NOT "${variant}" IN_LIST _noise_variants)
    message(FATAL_ERROR "sources.txt: unknown variant \"${variant}\" of ${file}")
  endif()
  if(NOT EXISTS "${PROJECT_SOURCE_DIR}/${file}")
    message(FATAL_ERROR "sources.txt names ${file} (module ${module}), which is missing")
  endif()
  if(NOT "${module}" IN_LIST NOISE_MODULES)
    list(APPEND NOISE_MODULES ${module})
  endif()
  list(APPEND NOISE_MODULE_SOURCES_${module} "${PROJECT_SOURCE_DIR}/${file}")
  set_property(GLOBAL PROPERTY NOISE_VARIANT_OF_${file} ${variant})
endmacro()

file(STRINGS "${NOISE_SOURCES_LIST}" _noise_lines)
# The variants and the target each needs (_noise_variant_arch_<variant>),
# from the list's variant lines, which come before the lines that use them.
set(_noise_variants "")
set(NOISE_MODULES "")
set(NOISE_FLAGS_ALL "")
foreach(_line IN LISTS _noise_lines)
  string(STRIP "${_line}" _line)
  if(_line STREQUAL "" OR _line MATCHES "^#")
    continue()
  endif()
  string(REGEX REPLACE "[ \t]+" ";" _words "${_line}")
  list(POP_FRONT _words _kind)
  if(_kind STREQUAL "variant")
    list(LENGTH _words _count)
    if(NOT _count EQUAL 2)
      message(FATAL_ERROR "sources.txt: a variant line names variant and target: ${_line}")
    endif()
    list(GET _words 0 _variant)
    list(GET _words 1 _noise_variant_arch_${_variant})
    list(APPEND _noise_variants ${_variant})
  elseif(_kind STREQUAL "source")
    list(LENGTH _words _count)
    if(NOT _count EQUAL 2)
      message(FATAL_ERROR "sources.txt: a source line names module and file: ${_line}")
    endif()
    list(GET _words 0 _module)
    list(GET _words 1 _file)
    _noise_list_source(${_module} "${_file}" plain)
  elseif(_kind STREQUAL "vector")
    list(LENGTH _words _count)
    if(_count LESS 3 OR NOT _line MATCHES "<variant>")
      message(FATAL_ERROR "sources.txt: a vector line names module, a file pattern with "
                          "<variant> and the variants: ${_line}")
    endif()
    list(POP_FRONT _words _module _pattern)
    foreach(_variant IN LISTS _words)
      string(REPLACE "<variant>" "${_variant}" _file "${_pattern}")
      _noise_list_source(${_module} "${_file}" ${_variant})
    endforeach()
  elseif(_kind STREQUAL "flags")
    list(POP_FRONT _words _family _variant)
    if(NOT _family MATCHES "^(gnu|msvc)$" OR
       NOT (_variant MATCHES "^(all|i686)$" OR _variant IN_LIST _noise_variants))
      message(FATAL_ERROR "sources.txt: unknown compiler family or variant: ${_line}")
    endif()
    if(_family STREQUAL NOISE_COMPILER_FAMILY)
      if(_variant STREQUAL "all" OR (_variant STREQUAL "i686" AND NOISE_TARGET_ARCH STREQUAL "i686"))
        list(APPEND NOISE_FLAGS_ALL ${_words})
      else()
        list(APPEND _noise_flags_${_variant} ${_words})
      endif()
    endif()
  else()
    message(FATAL_ERROR "sources.txt: a line is variant, source, vector or flags: ${_line}")
  endif()
endforeach()
set(NOISE_VARIANTS ${_noise_variants})
if(NOT NOISE_FLAGS_ALL)
  message(FATAL_ERROR "sources.txt gives no flags for the ${NOISE_COMPILER_FAMILY} compiler family")
endif()
message(STATUS "Module sources: ${NOISE_SOURCES_LIST} (${NOISE_COMPILER_FAMILY} flags, "
               "target ${NOISE_TARGET_ARCH})")

function(noise_source_flags path out)
  file(RELATIVE_PATH _file "${PROJECT_SOURCE_DIR}" "${path}")
  get_property(_variant GLOBAL PROPERTY NOISE_VARIANT_OF_${_file})
  set(_flags "")
  if(_variant AND _noise_variant_arch_${_variant} STREQUAL NOISE_TARGET_ARCH)
    set(_flags ${_noise_flags_${_variant}})
  endif()
  set(${out} ${_flags} PARENT_SCOPE)
endfunction()

# Gives every source of the list in this directory its variant's flags.
function(noise_set_source_flags)
  foreach(_path ${ARGN})
    noise_source_flags("${_path}" _flags)
    if(_flags)
      set_source_files_properties("${_path}" PROPERTIES COMPILE_OPTIONS "${_flags}")
    endif()
  endforeach()
endfunction()
