# tw_add_component(<Lib> MAJOR m MINOR n REVISION r SOURCES ... [TEST_ONLY])
# Builds one component library as TWDLL/<Lib>.so (a Qt plugin, no "lib" prefix).
# The version numbers go into the plugin's metadata and into the code.
function(tw_add_component lib)
  cmake_parse_arguments(ARG "TEST_ONLY" "MAJOR;MINOR;REVISION" "SOURCES;LIBS" ${ARGN})
  add_library(${lib} MODULE ${ARG_SOURCES})
  set(TW_LIB_NAME ${lib})
  set(TW_LIB_MAJOR ${ARG_MAJOR})
  set(TW_LIB_MINOR ${ARG_MINOR})
  set(TW_LIB_REVISION ${ARG_REVISION})
  math(EXPR _minor2 "${ARG_MINOR}")
  string(LENGTH "${ARG_MINOR}" _lm)
  string(LENGTH "${ARG_REVISION}" _lr)
  set(_minorText "${ARG_MINOR}")
  if(_lm EQUAL 1)
    set(_minorText "0${ARG_MINOR}")
  endif()
  set(_revText "${ARG_REVISION}")
  while(_lr LESS 4)
    set(_revText "0${_revText}")
    math(EXPR _lr "${_lr} + 1")
  endwhile()
  set(TW_LIB_VERSION_TEXT "${ARG_MAJOR}.${_minorText}.${_revText}")
  set(_json ${CMAKE_CURRENT_BINARY_DIR}/${lib}_meta.json)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/component_meta.json.in ${_json} @ONLY)
  target_compile_definitions(${lib} PRIVATE
    TW_LIB_NAME="${lib}"
    TW_LIB_MAJOR=${ARG_MAJOR} TW_LIB_MINOR=${ARG_MINOR} TW_LIB_REVISION=${ARG_REVISION}
    TW_LIB_META_JSON="${_json}")
  target_include_directories(${lib} PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
  target_link_libraries(${lib} PRIVATE twcomponent_common twplatform ${ARG_LIBS})
  if(ARG_TEST_ONLY)
    set(_out ${TW_TEST_COMPONENT_DIR})
  else()
    set(_out ${TW_COMPONENT_DIR})
  endif()
  set_target_properties(${lib} PROPERTIES
    PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${_out}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    AUTOMOC_MOC_OPTIONS "-I${CMAKE_CURRENT_BINARY_DIR}")
  tw_merge_units(${lib})
  # The Qt headers come parsed from twcomponent_common, whose code flags the
  # components share. GCC takes a header precompiled with other macros of the
  # library's own (names, versions); other compilers parse them here.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_precompile_headers(${lib} REUSE_FROM twcomponent_common)
  endif()
  set_property(GLOBAL APPEND PROPERTY TW_COMPONENTS ${lib})
endfunction()
