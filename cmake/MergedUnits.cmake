# Merged compile units. Most of a unit's compile time here goes to parsing
# the Qt headers it includes, and a library's sources include much the same
# ones, so a library compiles its sources several to a unit. File-level names
# (unnamed namespaces, statics) must then differ between the sources of one
# library. TW_MERGE_UNITS=OFF compiles every source on its own, so that an
# edit recompiles only its file.
option(TW_MERGE_UNITS "Compile each library's sources several to a unit" ON)
set(TW_MERGE_UNITS_SIZE 8 CACHE STRING "Sources per merged unit")

function(tw_merge_units target)
  if(TW_MERGE_UNITS)
    set_target_properties(${target} PROPERTIES
      UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TW_MERGE_UNITS_SIZE})
  endif()
endfunction()
