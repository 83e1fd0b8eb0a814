# Unity builds: a target's C++ sources are compiled in batches, each batch one compilation that
# includes its sources one after the other, so that the headers they share are parsed once per
# batch instead of once per file. A change to one source recompiles its whole batch.
#
# CMake's own unity builds include every source by its absolute path, which would make each batch
# a cache miss in any other clone or work tree (ccache shares objects between them through paths
# relative to the source folder). These batches include their sources by paths relative to the
# source folder, found through the include path, and so hit the cache wherever the tree is.
#
# The sources of one batch share a compilation: their file-local names (anonymous namespaces,
# static functions, macros, using-directives) must not collide. A source that cannot join a batch
# is marked with set_source_files_properties(... PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON) in its
# folder's CMakeLists.txt; a source given compile options of its own stays out too. Sources given
# the same compile definitions of their own share batches of their own.
#
# A cold build compiles in batches in about 40 % of the CPU time it takes file by file (the core
# library: 6.1 against 16.3 CPU-minutes); a change to one source recompiles its batch, three times
# the time of the file alone. TESSARY_UNITY (the top CMakeLists.txt) turns batches on or off.
#
# A build folder configured while batches were off by default holds OFF in its cache without anyone
# having chosen it (the batch size beside it tells such a folder from a new one): it moves to the
# new default once, at the reconfigure that follows the pull. A choice made after that
# (-DTESSARY_UNITY=OFF) is kept.
if(NOT DEFINED CACHE{TESSARY_UNITY_DEFAULT_ON} AND DEFINED CACHE{TESSARY_UNITY_BATCH_SIZE})
  set_property(CACHE TESSARY_UNITY PROPERTY VALUE ON)
  set(TESSARY_UNITY ON)
endif()
set(TESSARY_UNITY_DEFAULT_ON TRUE CACHE INTERNAL "Whether TESSARY_UNITY has defaulted to ON in this folder")
set(TESSARY_UNITY_BATCH_SIZE 12 CACHE STRING "The most sources one unity batch includes")

# Batches the sources of `target` once the whole tree has been read, so that the properties given
# to single sources are known, also those given from another folder (the test paths that
# tests/CMakeLists.txt gives to the test executables' sources after their folders are read).
function(tessary_unity target)
  if(TESSARY_UNITY)
    cmake_language(EVAL CODE
      "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL tessary_unity_batches [[${target}]])")
  endif()
endfunction()

# Writes the batches of `sources` (sorted) as <folder>/<prefix>_<n>.cpp and returns their paths.
function(tessary_unity_write target folder prefix sources out)
  list(LENGTH sources count)
  # Batches of even sizes: 13 sources make batches of 7 and 6, not of 12 and 1.
  math(EXPR batches "(${count} + ${TESSARY_UNITY_BATCH_SIZE} - 1) / ${TESSARY_UNITY_BATCH_SIZE}")
  set(made "")
  set(index 0)
  foreach(batch RANGE 1 ${batches})
    math(EXPR end "${count} * ${batch} / ${batches}")
    set(content "// Written by CMake: one compilation for these sources of ${target}.\n")
    while(index LESS end)
      list(GET sources ${index} source)
      file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${source})
      string(APPEND content "#include \"${relative}\"\n")
      math(EXPR index "${index} + 1")
    endwhile()
    # Rewritten only when it changes, so that an unchanged batch is not compiled again.
    file(CONFIGURE OUTPUT ${folder}/${prefix}_${batch}.cpp CONTENT "${content}")
    list(APPEND made ${folder}/${prefix}_${batch}.cpp)
  endforeach()
  set(${out} "${made}" PARENT_SCOPE)
endfunction()

# Runs in the top folder: source properties are read and set in the target's own folder.
# Sources given the same compile definitions of their own (the test paths of
# TessaryTestPaths.cmake) are batched with each other, the batch carrying those definitions.
function(tessary_unity_batches target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(groups "")
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${source_dir})
    set(own "")
    foreach(property SKIP_UNITY_BUILD_INCLUSION COMPILE_OPTIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
      get_source_file_property(value ${source} TARGET_DIRECTORY ${target} ${property})
      if(value)
        set(own TRUE)
      endif()
    endforeach()
    if(own)
      continue()
    endif()
    get_source_file_property(definitions ${source} TARGET_DIRECTORY ${target} COMPILE_DEFINITIONS)
    if(definitions)
      string(MD5 group "${definitions}")
      string(SUBSTRING ${group} 0 8 group)
      set(definitions_${group} "${definitions}")
    else()
      set(group plain)
    endif()
    list(APPEND groups ${group})
    list(APPEND group_${group} ${source})
  endforeach()
  list(REMOVE_DUPLICATES groups)
  set(folder ${binary_dir}/${target}_unity)
  set(all_batched "")
  set(all_made "")
  foreach(group IN LISTS groups)
    list(LENGTH group_${group} count)
    if(count LESS 2)
      continue()
    endif()
    list(SORT group_${group})
    if(group STREQUAL "plain")
      tessary_unity_write(${target} ${folder} batch "${group_${group}}" made)
    else()
      tessary_unity_write(${target} ${folder} batch_${group} "${group_${group}}" made)
      set_source_files_properties(${made} TARGET_DIRECTORY ${target} PROPERTIES
        COMPILE_DEFINITIONS "${definitions_${group}}")
    endif()
    list(APPEND all_batched ${group_${group}})
    list(APPEND all_made ${made})
  endforeach()
  if(NOT all_made)
    return()
  endif()
  # The sources stay in the target (moc scans them, editors list them) but compile in batches.
  set_source_files_properties(${all_batched} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  set_source_files_properties(${all_made} TARGET_DIRECTORY ${target} PROPERTIES SKIP_AUTOGEN ON)
  target_sources(${target} PRIVATE ${all_made})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
endfunction()
