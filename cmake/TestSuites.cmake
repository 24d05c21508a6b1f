# One CTest test per GoogleTest suite rather than per test: a test program
# pays for starting Qt and the embedded engine once per process, and that
# start cost more than most of the tests themselves. The suites are listed
# when ctest runs (the program must be built), as gtest_discover_tests does.
#
# sentor_test_suites(<target> [PREFIX <p>] [LABELS <l>] [ENVIRONMENT <e>])
function(sentor_test_suites target)
  cmake_parse_arguments(ARG "" "PREFIX;LABELS;ENVIRONMENT" "" ${ARGN})
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}${ARG_PREFIX}suites.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(suites_program [==[$<TARGET_FILE:${target}>]==])
set(suites_prefix [==[${ARG_PREFIX}]==])
set(suites_labels [==[${ARG_LABELS}]==])
set(suites_environment [==[${ARG_ENVIRONMENT}]==])
include([==[${CMAKE_SOURCE_DIR}/cmake/TestSuitesAtTest.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
