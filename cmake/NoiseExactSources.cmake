# Every source of the list includes simd/exact_arithmetic.h before anything
# else, so that contraction is off and the evaluation method checked in all
# of its code, whatever flags a build route passes. A source whose first
# include is another stops the configure, naming it.
foreach(_module IN LISTS NOISE_MODULES)
  foreach(_path IN LISTS NOISE_MODULE_SOURCES_${_module})
    file(STRINGS "${_path}" _first REGEX "^[ \t]*#[ \t]*include" LIMIT_COUNT 1)
    if(NOT _first MATCHES "^#include \"simd/exact_arithmetic.h\"$")
      file(RELATIVE_PATH _file "${PROJECT_SOURCE_DIR}" "${_path}")
      message(FATAL_ERROR "${_file} must include \"simd/exact_arithmetic.h\" first "
                          "(its first include is: ${_first})")
    endif()
  endforeach()
endforeach()
