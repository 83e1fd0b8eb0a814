# Writes the CTest file of one test executable's groups (see TessaryTestGroups.cmake).
# Run after each build: cmake -DSETTINGS=<settings file> -DCTEST_FILE=<output> -P <this file>
cmake_minimum_required(VERSION 3.25)
include("${SETTINGS}")

execute_process(
  COMMAND ${test_executor} "${test_executable}" --gtest_list_tests
  WORKING_DIRECTORY "${test_working_dir}"
  TIMEOUT 60
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the cases of ${test_executable} failed (${result}):\n${listing}\n${errors}")
endif()

# "Suite." lines, each followed by "  Case" lines; a parameterised case or suite carries a comment
# after "#" that may hold any characters, which is dropped before the listing is split into lines.
string(REGEX REPLACE "[ ]*#[^\n]*" "" listing "${listing}")
string(REGEX REPLACE "[][;]" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

set(suites)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ].*)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set("cases_of_${suite}")
  elseif(line MATCHES "^  +([^ ]+)$" AND DEFINED suite)
    list(APPEND "cases_of_${suite}" "${CMAKE_MATCH_1}")
  endif()
endforeach()

set(script "")
macro(add_group name filter count)
  # A group may take as long as its cases together; CTest's default limit (make test-asan: 600 s)
  # is for one case, so a group's grows with its cases, and a hung case still ends the group.
  math(EXPR timeout "600 + 60 * (${count} - 1)")
  set(cost 0)
  if(suite IN_LIST test_first_suites)
    set(cost 100)
  endif()
  string(APPEND script
    "add_test([==[${name}]==] ${test_executor} [==[${test_executable}]==] [==[--gtest_filter=${filter}]==]"
    " --tessary_expected_cases=${count})\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${test_working_dir}]==]"
    " TIMEOUT ${timeout} COST ${cost} ENVIRONMENT [==[${test_environment}]==])\n")
endmacro()

foreach(suite IN LISTS suites)
  set(cases ${cases_of_${suite}})
  list(LENGTH cases count)
  if(count EQUAL 0)
    continue()
  endif()
  if(test_group_size LESS_EQUAL 1)
    foreach(case IN LISTS cases)
      add_group("${suite}.${case}" "${suite}.${case}" 1)
    endforeach()
    continue()
  endif()
  if(count LESS_EQUAL test_group_size)
    add_group("${suite}" "${suite}.*" ${count})
    continue()
  endif()
  # Groups of nearly equal size, in the cases' order.
  math(EXPR groups "(${count} + ${test_group_size} - 1) / ${test_group_size}")
  set(index 0)
  foreach(group RANGE 1 ${groups})
    math(EXPR end "${count} * ${group} / ${groups}")
    set(filter "")
    set(taken 0)
    while(index LESS end)
      list(GET cases ${index} case)
      if(filter)
        string(APPEND filter ":")
      endif()
      string(APPEND filter "${suite}.${case}")
      math(EXPR index "${index} + 1")
      math(EXPR taken "${taken} + 1")
    endwhile()
    add_group("${suite} (${group} of ${groups})" "${filter}" ${taken})
  endforeach()
endforeach()

file(WRITE "${CTEST_FILE}" "${script}")
