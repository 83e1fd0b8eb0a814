# Test cases run by CTest in groups: the cases of one suite, up to a number of them, in one process.
#
# Under the sanitizers starting a test program is most of a typical case's time, and eight of
# those start-ups at once are limited by the machine rather than by its cores (the sanitizers'
# shadow memory is faulted in by the kernel for every process). There CTest runs a suite's cases
# together, as GoogleTest does when the program is run by hand: every case still runs, with every
# check, and a failure names its case in the output. The normal build keeps a process per case.
#
# The groups are listed after each build, like gtest_discover_tests does: the executable lists its
# cases and cmake/discover-test-groups.cmake writes the CTest file that the folder includes.

set(TESSARY_TEST_GROUP_SIZE_DEFAULT 1)
if(TESSARY_SANITIZE)
  set(TESSARY_TEST_GROUP_SIZE_DEFAULT 16)
endif()
set(TESSARY_TEST_GROUP_SIZE ${TESSARY_TEST_GROUP_SIZE_DEFAULT} CACHE STRING
  "Most test cases of one suite that CTest runs in one process (1: a process per case)")

# tessary_discover_test_groups(<target> GROUP_SIZE <n> [EXECUTOR <command>...] [ENVIRONMENT <VAR=value>...]
#                              [STARTS_FIRST <suite>...])
# STARTS_FIRST names suites whose cases are long: CTest starts their groups before the rest.
# Without timings from an earlier run (a fresh clone) it starts tests in the order listed, and a
# long case listed last ends the run alone.
function(tessary_discover_test_groups target)
  cmake_parse_arguments(G "" "GROUP_SIZE" "EXECUTOR;ENVIRONMENT;STARTS_FIRST" ${ARGN})
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_groups")
  file(GENERATE OUTPUT "${base}_settings.cmake" CONTENT
"set(test_executable [==[$<TARGET_FILE:${target}>]==])
set(test_executor [==[${G_EXECUTOR}]==])
set(test_group_size ${G_GROUP_SIZE})
set(test_first_suites [==[${G_STARTS_FIRST}]==])
set(test_environment [==[${G_ENVIRONMENT}]==])
set(test_working_dir [==[${CMAKE_CURRENT_BINARY_DIR}]==])
")
  add_custom_command(TARGET ${target} POST_BUILD
    BYPRODUCTS "${base}_tests.cmake"
    COMMAND "${CMAKE_COMMAND}" "-DSETTINGS=${base}_settings.cmake" "-DCTEST_FILE=${base}_tests.cmake"
      -P "${PROJECT_SOURCE_DIR}/cmake/discover-test-groups.cmake"
    VERBATIM)
  # A build lists the groups again; so does CTest itself when the settings changed since the last
  # listing (a new group size after a configure, with nothing to rebuild).
  file(WRITE "${base}_include.cmake"
"if(EXISTS \"${base}_tests.cmake\" AND NOT \"${base}_settings.cmake\" IS_NEWER_THAN \"${base}_tests.cmake\")
  include(\"${base}_tests.cmake\")
else()
  execute_process(COMMAND \"${CMAKE_COMMAND}\" \"-DSETTINGS=${base}_settings.cmake\" \"-DCTEST_FILE=${base}_tests.cmake\"
    -P \"${PROJECT_SOURCE_DIR}/cmake/discover-test-groups.cmake\" RESULT_VARIABLE listed OUTPUT_QUIET ERROR_QUIET)
  if(listed EQUAL 0)
    include(\"${base}_tests.cmake\")
  else()
    add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
  endif()
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()
