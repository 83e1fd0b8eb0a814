# With Ninja, moc runs again only when a file it has already scanned changes, so a file newly
# found by a glob (a header with Q_OBJECT, a source including its .moc) would go unscanned in an
# existing build folder and its signals would not link. When the list of files changes, the
# target's moc step is made to run again.
function(tessary_rescan_moc_on_new_files name sources)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_moc_sources.txt)
  string(JOIN "\n" listed ${sources})
  set(previous "")
  if(EXISTS ${list_file})
    file(READ ${list_file} previous)
  endif()
  if(NOT previous STREQUAL listed)
    file(WRITE ${list_file} "${listed}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp)
  endif()
endfunction()

# A module is one folder and one static library: every source below the folder belongs to it,
# so adding a file needs no edit here.
function(tessary_module name)
  cmake_parse_arguments(M "" "" "LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c
    ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "/CMakeFiles/")
  set(compiled ${sources})
  list(FILTER compiled INCLUDE REGEX "\\.(cpp|c)$")
  if(NOT compiled)
    # A module that has only headers so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${M_LINKS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  set_target_properties(${name} PROPERTIES AUTOMOC ON POSITION_INDEPENDENT_CODE ON)
  tessary_rescan_moc_on_new_files(${name} "${sources}")
  # Includes name their module: #include "BrevixCore/Settings/OutputFormat.h".
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${M_LINKS})
  # The shared precompiled header that matches the Qt modules the module names itself.
  if(M_LINKS MATCHES "Qt6::Widgets")
    tessary_use_pch(${name} widgets)
  elseif(M_LINKS MATCHES "Qt6::|tessary_")
    tessary_use_pch(${name} core)
  endif()
  tessary_unity(${name})
endfunction()

# The tests' own code (the executables, their support library and the precompiled header they
# share) compiles at -O0: optimising and generating code is two thirds of a test object's compile
# time at -O2, and a test's run time goes to the modules' code, always optimised, and to starting
# its process, not to its own. The sanitizers' build keeps its -O1 for everything, and
# TESSARY_OPTIMIZE_TESTS optimises the tests as the modules.
function(tessary_test_code target)
  if(TARGET ${target} AND NOT TESSARY_OPTIMIZE_TESTS AND NOT TESSARY_SANITIZE)
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-O0>)
  endif()
endfunction()

# One test executable per module folder under tests/, discovered by CTest case by case, or in groups
# of a suite's cases (TessaryTestGroups.cmake; GROUP_SIZE overrides TESSARY_TEST_GROUP_SIZE, and
# the groups of the STARTS_FIRST suites start before the rest).
function(tessary_tests name)
  cmake_parse_arguments(T "" "GROUP_SIZE" "LINKS;STARTS_FIRST" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    return()
  endif()
  # QtTest's own usage requirements name the test's source and build folders in two macros (for
  # QFINDTESTDATA, which these tests do not use: they read TESSARY_TEST_DATA). An absolute path on
  # the compile line makes every test object a cache miss in a clone at any other path, so the
  # tests take QtTest's headers and library through a target without those macros.
  if(NOT TARGET tessary_qttest)
    add_library(tessary_qttest INTERFACE)
    target_link_libraries(tessary_qttest INTERFACE $<LINK_ONLY:Qt6::Test> Qt6::Core)
    target_include_directories(tessary_qttest SYSTEM INTERFACE
      $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(tessary_qttest INTERFACE QT_TESTLIB_LIB)
  endif()
  list(TRANSFORM T_LINKS REPLACE "^Qt6::Test$" tessary_qttest)
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  tessary_rescan_moc_on_new_files(${name} "${sources}")
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  # The shared precompiled header holds the widgets' headers, which every test executable can
  # then find.
  target_link_libraries(${name} PRIVATE ${T_LINKS} tessary_test_support GTest::gmock Qt6::Widgets)
  tessary_use_pch(${name} tests)
  tessary_test_code(${name})
  tessary_unity(${name})
  # CTest starts a process per test case (or group of cases). A position-dependent executable starts
  # without relocating its data first, which under the sanitizers (whose metadata is most of what
  # needs relocating) halves the time a case takes to start.
  target_link_options(${name} PRIVATE -no-pie)
  set(environment "QT_QPA_PLATFORM=offscreen;TESSARY_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data")
  set(executor)
  if(TESSARY_TEST_FORK_SERVER)
    set(executor $<TARGET_FILE:tessary_test_fork_client>)
    add_dependencies(${name} tessary_test_fork_client)
  endif()
  if(NOT DEFINED T_GROUP_SIZE)
    set(T_GROUP_SIZE ${TESSARY_TEST_GROUP_SIZE})
  endif()
  if(T_GROUP_SIZE GREATER 1)
    tessary_discover_test_groups(${name} GROUP_SIZE ${T_GROUP_SIZE} EXECUTOR ${executor} ENVIRONMENT ${environment}
      STARTS_FIRST ${T_STARTS_FIRST})
    return()
  endif()
  # gtest_discover_tests puts the "emulator" before the executable in every case's command.
  if(executor)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${executor})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "${environment}")
endfunction()
