# Paths a test needs at build time (the built program, a helper child, the proofs folder).
#
# An absolute path on a compile line makes the object a ccache miss in a clone at any other
# path, so each definition goes only to the sources that use it: those that name the macro, and
# those that include, directly or through other headers, a header that names it. Every other
# source of the target keeps a compile line that is the same in every clone.
#
#   tessary_test_paths(<target> NAME="value" ...)

# The files under tests/ that name MACRO or include such a header, found once per configure.
function(tessary_files_using_macro macro out)
  get_property(known GLOBAL PROPERTY TESSARY_USERS_OF_${macro} SET)
  if(known)
    get_property(users GLOBAL PROPERTY TESSARY_USERS_OF_${macro})
    set(${out} "${users}" PARENT_SCOPE)
    return()
  endif()
  file(GLOB_RECURSE candidates CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/tests/*.cpp ${CMAKE_SOURCE_DIR}/tests/*.h)
  set(users "")
  set(pattern "${macro}")
  # Each round adds the files that include a header found in the round before; headers nest
  # only a few deep, so this ends after as many rounds.
  while(NOT pattern STREQUAL "")
    set(found_headers "")
    foreach(file IN LISTS candidates)
      if(file IN_LIST users)
        continue()
      endif()
      file(STRINGS ${file} hits REGEX "${pattern}" LIMIT_COUNT 1)
      if(hits)
        list(APPEND users ${file})
        if(file MATCHES "\\.h$")
          get_filename_component(header ${file} NAME)
          string(REPLACE "." "\\." header ${header})
          list(APPEND found_headers "#include \"([^\"]*/)?${header}\"")
        endif()
      endif()
    endforeach()
    list(JOIN found_headers "|" pattern)
  endwhile()
  set_property(GLOBAL PROPERTY TESSARY_USERS_OF_${macro} "${users}")
  set(${out} "${users}" PARENT_SCOPE)
endfunction()

function(tessary_test_paths target)
  if(NOT TARGET ${target})
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(definition IN LISTS ARGN)
    string(REGEX MATCH "^[A-Za-z_][A-Za-z0-9_]*" macro "${definition}")
    tessary_files_using_macro(${macro} users)
    set(used FALSE)
    foreach(source IN LISTS sources)
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
      if(path MATCHES "\\.cpp$" AND path IN_LIST users)
        set_property(SOURCE ${path} TARGET_DIRECTORY ${target}
          APPEND PROPERTY COMPILE_DEFINITIONS "${definition}")
        set(used TRUE)
      endif()
    endforeach()
    if(NOT used)
      message(AUTHOR_WARNING "tessary_test_paths: no source of ${target} uses ${macro}")
    endif()
  endforeach()
endfunction()
