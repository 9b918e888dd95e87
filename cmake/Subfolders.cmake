# uv_add_subfolders(<folder> [EXCLUDE names...])
# Adds every direct subfolder of <folder> that has a CMakeLists.txt, so that a
# new library or test folder needs no edit of a shared list.
function(uv_add_subfolders folder)
  cmake_parse_arguments(S "" "" "EXCLUDE" ${ARGN})
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/${folder}
       ${CMAKE_SOURCE_DIR}/${folder}/*)
  list(SORT entries)
  foreach(entry ${entries})
    if(entry IN_LIST S_EXCLUDE)
      continue()
    endif()
    if(EXISTS ${CMAKE_SOURCE_DIR}/${folder}/${entry}/CMakeLists.txt)
      add_subdirectory(${CMAKE_SOURCE_DIR}/${folder}/${entry} ${CMAKE_BINARY_DIR}/${folder}/${entry})
    endif()
  endforeach()
endfunction()
