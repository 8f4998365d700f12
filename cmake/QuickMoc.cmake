# moc follows every #include it can find, to learn the macros in force: each
# run read some 800 of Qt's and the compiler's headers, about 2.8 s of which
# half went in looking for files, and there is one run per class header and
# per test, twice over in CI's builds. moc needs nothing from those headers
# (its keywords are its own; the compiler's macros come from the file
# AUTOMOC writes for it), and what it writes is the same without them. So
# it runs through a wrapper that leaves the system's include folders out.
# tw_quick_moc() sets it on every target; called once all are defined.
get_target_property(TW_REAL_MOC Qt6::moc IMPORTED_LOCATION)
set(TW_QUICK_MOC ${CMAKE_BINARY_DIR}/moc-without-system-headers.sh)
configure_file(${CMAKE_CURRENT_LIST_DIR}/moc-without-system-headers.sh.in ${TW_QUICK_MOC}
  @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

function(tw_quick_moc dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${TW_QUICK_MOC})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    tw_quick_moc(${sub})
  endforeach()
endfunction()
