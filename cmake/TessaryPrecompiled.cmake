# Precompiled headers, shared. Every file parses the standard library's and Qt's headers, and
# every test GoogleTest's and QtTest's, again: precompiling them once per build folder saves most
# of that. A precompiled header is 100-300 MB and is used only by compilations whose flags match
# the one that made it, so there is one per set of flags, not one per target: modules without
# widgets, modules with widgets (both position independent, as every module is) and test
# executables. Each is made by a small object library of its own that the others reuse.
#
# Only third-party headers are precompiled (cmake/pch/): a change to a project header rebuilds
# what includes it, as without precompiling, and a change to a precompiled header (an update of
# Qt, an edit of the lists) remakes the precompiled header and everything that uses it.
option(TESSARY_PCH "Precompile the common third-party headers once per build folder" ON)

set(TESSARY_PCH_DIR ${CMAKE_CURRENT_LIST_DIR}/pch)

# The object library that makes the precompiled header `header` with the usage requirements of
# LINKS. Its own source is empty.
function(tessary_pch_maker name header)
  cmake_parse_arguments(P "PIC" "" "LINKS" ${ARGN})
  if(NOT TESSARY_PCH)
    return()
  endif()
  set(source ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Makes the shared precompiled header ${header}.\n")
  add_library(${name} OBJECT ${source})
  target_link_libraries(${name} PRIVATE ${P_LINKS})
  if(P_PIC)
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  endif()
  target_precompile_headers(${name} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${TESSARY_PCH_DIR}/${header}>)
  # Through ccache, the header is made by a wrapper that also writes the checksum ccache keys the
  # objects on (see the script), so that objects are shared even where the header was compiled.
  if(CMAKE_CXX_COMPILER_LAUNCHER)
    set_target_properties(${name} PROPERTIES CXX_COMPILER_LAUNCHER
      "sh;${TESSARY_PCH_DIR}/compile-with-checksum;${CMAKE_CXX_COMPILER_LAUNCHER}")
  endif()
endfunction()

# Gives `target` the precompiled header of the maker `kind` (core, widgets or tests).
function(tessary_use_pch target kind)
  if(TESSARY_PCH AND TARGET tessary_pch_${kind})
    target_precompile_headers(${target} REUSE_FROM tessary_pch_${kind})
  endif()
endfunction()

tessary_pch_maker(tessary_pch_core Core.h PIC LINKS Qt6::Core Qt6::Gui)
tessary_pch_maker(tessary_pch_widgets Widgets.h PIC LINKS Qt6::Core Qt6::Gui Qt6::Widgets)
# The test maker is added by tests/CMakeLists.txt, once GoogleTest has been found.
