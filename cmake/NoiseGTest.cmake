# GoogleTest for the machine the tests run on: the installed one when it is
# built for the target, else built here from Debian's sources (package
# libgtest-dev puts them in /usr/src/googletest), which any compiler can
# build, a cross compiler included. NOISE_HAVE_GTEST says whether either was
# found; without it the unit tests are left out and the modules still built.
set(NOISE_GTEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH
    "GoogleTest's sources, built when no GoogleTest for the target is installed")
set(NOISE_HAVE_GTEST OFF)
find_package(GTest QUIET)
if(GTest_FOUND)
  set(NOISE_HAVE_GTEST ON)
  message(STATUS "Unit tests: with the installed GoogleTest")
elseif(EXISTS "${NOISE_GTEST_SOURCE_DIR}/CMakeLists.txt")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory("${NOISE_GTEST_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
  # Newer GoogleTest sources name their targets so themselves.
  foreach(_lib gtest gtest_main)
    if(NOT TARGET GTest::${_lib})
      add_library(GTest::${_lib} ALIAS ${_lib})
    endif()
  endforeach()
  set(NOISE_HAVE_GTEST ON)
  message(STATUS "Unit tests: with GoogleTest built from ${NOISE_GTEST_SOURCE_DIR}")
else()
  message(STATUS "Unit tests: not built (no GoogleTest for this target, and no "
                 "sources in ${NOISE_GTEST_SOURCE_DIR}: package libgtest-dev)")
endif()
