# tw_include_root(<target> <entry>...)
# Gives the target a public include folder in the build tree that shows only
# the named entries of the source tree (folders or single headers, linked),
# so that "#include "<folder>/..."" finds a folder only where the target or
# a library it links below it exposes that folder. An include that climbs a
# layer is then a file-not-found error.
function(tw_include_root target)
  set(_root ${CMAKE_BINARY_DIR}/include-roots/${target})
  file(MAKE_DIRECTORY ${_root})
  # Links left from an earlier configure with other entries go; only links
  # are ever removed, never what they point at.
  file(GLOB_RECURSE _old LIST_DIRECTORIES true ${_root}/*)
  foreach(_path ${_old})
    if(IS_SYMLINK ${_path})
      file(RELATIVE_PATH _rel ${_root} ${_path})
      if(NOT _rel IN_LIST ARGN)
        file(REMOVE ${_path})
      endif()
    endif()
  endforeach()
  foreach(_entry ${ARGN})
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${_entry})
      message(FATAL_ERROR "tw_include_root(${target}): no ${_entry} in the source tree")
    endif()
    get_filename_component(_parent ${_root}/${_entry} DIRECTORY)
    file(MAKE_DIRECTORY ${_parent})
    if(NOT IS_SYMLINK ${_root}/${_entry})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${_entry} ${_root}/${_entry} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PUBLIC ${_root})
endfunction()
