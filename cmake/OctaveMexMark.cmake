# noise_octave_mex_soversion(<mkoctfile> <variable>)
# noise_octave_mex_mark_source(<number> <variable>)
#
# Octave 11 refuses to call a MEX file that lacks the mark mkoctfile puts
# into every MEX file it links, the exported constant
# __octave_mex_soversion__ holding the MEX interface version of the Octave
# that builds it, and one whose number differs from its own. The number is
# mkoctfile's own: no header and no `mkoctfile -p` variable holds it. So
# mkoctfile links an empty MEX file here, and the number is read from it.
# noise_octave_mex_soversion sets <variable> to that number, or to "" where
# mkoctfile adds no mark (Octave 6.2, 7.3 and 9.4 add none);
# noise_octave_mex_mark_source writes the source that defines the mark with
# <number>, as mkoctfile writes it for each link, into the build folder, and
# sets <variable> to its path.
#
# mkoctfile's other mark, __mx_has_interleaved_complex__, comes only with
# its -R2018a option (the interleaved complex API); the modules use the
# default, separate real and imaginary parts, and carry none.
function(noise_octave_mex_soversion mkoctfile out)
  set(_dir "${CMAKE_BINARY_DIR}/CMakeFiles/octave_mex_mark")
  file(MAKE_DIRECTORY "${_dir}")
  file(WRITE "${_dir}/empty_gateway.c"
       "#include \"mex.h\"\n"
       "void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[])\n"
       "{ (void) nlhs; (void) plhs; (void) nrhs; (void) prhs; }\n")
  execute_process(COMMAND ${mkoctfile} --mex -o empty_gateway.mex empty_gateway.c
                  WORKING_DIRECTORY "${_dir}"
                  OUTPUT_VARIABLE _log ERROR_VARIABLE _log RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "${mkoctfile} could not link an empty MEX file, so the mark "
                        "that Octave looks for in a MEX file is unknown:\n${_log}")
  endif()
  if(NOT CMAKE_NM OR NOT CMAKE_OBJDUMP)
    message(FATAL_ERROR "Reading the mark of a MEX file needs nm and objdump (binutils)")
  endif()

  execute_process(COMMAND ${CMAKE_NM} -D --defined-only empty_gateway.mex
                  WORKING_DIRECTORY "${_dir}" OUTPUT_VARIABLE _symbols RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "${CMAKE_NM} could not read ${_dir}/empty_gateway.mex")
  endif()
  if(NOT _symbols MATCHES "(^|\n)([0-9a-fA-F]+) [A-Za-z] __octave_mex_soversion__(\n|$)")
    set(${out} "" PARENT_SCOPE)
    return()
  endif()

  # The constant is a 32-bit int of the build machine: its four bytes in
  # the order of that machine (which CMake names from 3.20 on; before,
  # little-endian is taken).
  set(_address "0x${CMAKE_MATCH_2}")
  math(EXPR _end "${_address} + 4" OUTPUT_FORMAT HEXADECIMAL)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -s --start-address=${_address}
                          --stop-address=${_end} empty_gateway.mex
                  WORKING_DIRECTORY "${_dir}" OUTPUT_VARIABLE _dump RESULT_VARIABLE _rc)
  set(_byte "([0-9a-f][0-9a-f])")
  if(NOT _rc EQUAL 0 OR NOT _dump MATCHES "\n [0-9a-f]+ ${_byte}${_byte}${_byte}${_byte}[ \n]")
    message(FATAL_ERROR "Could not read __octave_mex_soversion__ of "
                        "${_dir}/empty_gateway.mex:\n${_dump}")
  endif()
  if(CMAKE_C_BYTE_ORDER STREQUAL "BIG_ENDIAN")
    set(_hex "${CMAKE_MATCH_1}${CMAKE_MATCH_2}${CMAKE_MATCH_3}${CMAKE_MATCH_4}")
  else()
    set(_hex "${CMAKE_MATCH_4}${CMAKE_MATCH_3}${CMAKE_MATCH_2}${CMAKE_MATCH_1}")
  endif()
  math(EXPR _number "0x${_hex}")
  set(${out} "${_number}" PARENT_SCOPE)
endfunction()

function(noise_octave_mex_mark_source number out)
  set(_source "${CMAKE_BINARY_DIR}/octave_mex_mark/octave_mex_soversion.cpp")
  file(CONFIGURE OUTPUT "${_source}" @ONLY CONTENT
"// The mark that Octave looks for in a MEX file before it calls it: the MEX
// interface version of the Octave that the module is built against, as that
// Octave's mkoctfile gives it. Written by cmake/OctaveMexMark.cmake.
extern \"C\" __attribute__((visibility(\"default\"))) const int __octave_mex_soversion__ = @number@;
")
  set(${out} "${_source}" PARENT_SCOPE)
endfunction()
