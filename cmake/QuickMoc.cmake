# moc follows every #include it can find, to learn the macros in force: each
# run read some 800 of Qt's and the compiler's headers, about 2.8 s of which
# half went in looking for files, and there is one run per class header and
# per test, twice over in CI's builds. The compiler's own headers (the
# standard library, the C library) hold nothing moc needs: its keywords are
# its own and the compiler's macros come from the file AUTOMOC writes for it.
# So moc runs through a wrapper that leaves exactly the compiler's own
# include folders out of its search path. Qt's folders and the project's
# stay, wherever they lie: Qt's headers define Q_OS_*, QT_CONFIG and
# QT_VERSION, and moc's dependency files name them.
#
# A member moc must see is still never put under an #if of those macros (a
# moc that missed them would drop it without a word): MocMemberCheck.cmake
# refuses such a header before any moc runs.
#
# tw_quick_moc() sets both on every target; called once all are defined.

# The real moc, as AUTOMOC would run it; without one found, AUTOMOC runs
# Qt's moc by itself and only the check is added.
get_target_property(TW_REAL_MOC Qt6::moc LOCATION)
if(NOT TW_REAL_MOC OR NOT EXISTS "${TW_REAL_MOC}")
  message(STATUS "moc runs with its whole search path: Qt6::moc names no file (${TW_REAL_MOC})")
  set(TW_REAL_MOC "")
endif()

# The compiler's own include folders, as CMake found them in its output
# (`-E -v`) when it configured the compiler; AUTOMOC appends these same
# strings to moc's search path.
# Qt's own folders stay even where Qt lies in one of them (a Qt installed
# under /usr/local). Written as the patterns of a shell case, each quoted.
get_target_property(_qt_folders Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
set(_left_out ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
if(_qt_folders)
  list(REMOVE_ITEM _left_out ${_qt_folders})
endif()
set(TW_MOC_LEFT_OUT "")
foreach(dir IN LISTS _left_out)
  string(REPLACE "'" "'\\''" dir "${dir}")
  list(APPEND TW_MOC_LEFT_OUT "'-I${dir}'")
endforeach()
list(JOIN TW_MOC_LEFT_OUT "|" TW_MOC_LEFT_OUT)
if(NOT TW_MOC_LEFT_OUT)
  set(TW_MOC_LEFT_OUT "''")
endif()

set(TW_QUICK_MOC ${CMAKE_BINARY_DIR}/moc-without-system-headers.sh)
if(TW_REAL_MOC)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/moc-without-system-headers.sh.in ${TW_QUICK_MOC}
    @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()

# Every source of a target AUTOMOC runs on goes to the check, which reads
# only those holding Q_OBJECT, Q_GADGET or Q_NAMESPACE. It runs again
# whenever one of them changes, before the targets' moc runs.
set(TW_MOC_CHECK_LIST ${CMAKE_BINARY_DIR}/moc-member-check.list)
set(TW_MOC_CHECK_STAMP ${CMAKE_BINARY_DIR}/moc-member-check.stamp)
set(TW_MOC_CHECK_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/MocMemberCheck.cmake)

function(tw_quick_moc_target target sources_var)
  get_target_property(automoc ${target} AUTOMOC)
  get_target_property(imported ${target} IMPORTED)
  if(NOT automoc OR imported)
    return()
  endif()
  if(TW_REAL_MOC)
    set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${TW_QUICK_MOC})
  endif()
  add_dependencies(${target} tw_moc_member_check)
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  set(found "${${sources_var}}")
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.(h|hh|hpp|hxx|cpp|cc|cxx)$" AND NOT source MATCHES "^\\$<")
      get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${dir}")
      string(FIND "${source}" "${CMAKE_SOURCE_DIR}/" at)
      if(at EQUAL 0 AND EXISTS "${source}")
        list(APPEND found "${source}")
      endif()
    endif()
  endforeach()
  set(${sources_var} "${found}" PARENT_SCOPE)
endfunction()

function(tw_quick_moc_dir dir sources_var)
  set(found "${${sources_var}}")
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    tw_quick_moc_target(${target} found)
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    tw_quick_moc_dir(${sub} found)
  endforeach()
  set(${sources_var} "${found}" PARENT_SCOPE)
endfunction()

function(tw_quick_moc dir)
  add_custom_target(tw_moc_member_check DEPENDS ${TW_MOC_CHECK_STAMP})
  set(sources "")
  tw_quick_moc_dir(${dir} sources)
  list(REMOVE_DUPLICATES sources)
  list(SORT sources)
  list(JOIN sources "\n" listed)
  file(CONFIGURE OUTPUT ${TW_MOC_CHECK_LIST} CONTENT "${listed}\n" @ONLY)
  add_custom_command(OUTPUT ${TW_MOC_CHECK_STAMP}
    COMMAND ${CMAKE_COMMAND} -DTW_MOC_CHECK_LIST=${TW_MOC_CHECK_LIST} -DTW_MOC_CHECK_STAMP=${TW_MOC_CHECK_STAMP}
      -P ${TW_MOC_CHECK_SCRIPT}
    DEPENDS ${sources} ${TW_MOC_CHECK_LIST} ${TW_MOC_CHECK_SCRIPT}
    COMMENT "Checking that no member moc must see stands under an #if of Qt's platform, feature or version macros"
    VERBATIM)
endfunction()
