# Read by ctest: lists the suites of one test program and adds a test for
# each. Set by the including file: suites_program, suites_prefix,
# suites_labels, suites_environment.
if(NOT EXISTS "${suites_program}")
  get_filename_component(missing "${suites_program}" NAME)
  add_test("${suites_prefix}${missing}_NOT_BUILT" "${suites_program}")
  return()
endif()
execute_process(COMMAND "${suites_program}" --gtest_list_tests
                OUTPUT_VARIABLE listing ERROR_VARIABLE ignored RESULT_VARIABLE listed TIMEOUT 60)
if(NOT listed EQUAL 0)
  add_test("${suites_prefix}LISTING_FAILED" "${suites_program}" --gtest_list_tests)
  return()
endif()
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # Suite lines start in the first column: "Suite." or "Prefix/Suite.  # TypeParam".
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    set(name "${suites_prefix}${suite}")
    add_test("${name}" "${suites_program}" "--gtest_filter=${suite}.*")
    # The test programs end with 77 when nothing failed and nothing passed.
    set(properties TIMEOUT 300 SKIP_RETURN_CODE 77)
    if(suites_labels)
      list(APPEND properties LABELS "${suites_labels}")
    endif()
    if(suites_environment)
      list(APPEND properties ENVIRONMENT "${suites_environment}")
    endif()
    set_tests_properties("${name}" PROPERTIES ${properties})
  endif()
endforeach()
