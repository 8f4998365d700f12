# Compiles one-line probes against each layer's include folders: a header of
# the layer itself or of a layer below must be found, a header of a layer
# above must not. Run by ctest with CXX and one <TARGET>_INCLUDES per layer
# ("|"-separated folders).
#
# Each case: layer, header, ok (found) or missing (file not found).
set(cases
  twmodel   model/Options.h             ok
  twmodel   platform/Export.h           ok
  twmodel   editor/StatusKind.h         missing
  twmodel   tools/ColourHelpers.h       missing
  twmodel   shell/CommandNames.h        missing
  tweditor  model/Options.h             ok
  tweditor  editor/StatusKind.h         ok
  tweditor  platform/Export.h           ok
  tweditor  shell/CommandNames.h        missing
  tweditor  tools/ColourHelpers.h       missing
  twtools   tools/ColourHelpers.h       ok
  twtools   editor/StatusKind.h         ok
  twtools   shell/CommandNames.h        missing
  twshell   shell/CommandNames.h        ok
  twshell   tools/ColourHelpers.h       ok
  twplatform platform/Export.h          ok
  twplatform model/Options.h           missing
  twplatform editor/StatusKind.h        missing
  twclients components/common/ComponentClient.h ok
  twclients model/Options.h             missing
  twclients editor/StatusKind.h         missing
  twclients shell/CommandNames.h        missing)

set(work ${CMAKE_CURRENT_BINARY_DIR}/include-probes)
file(MAKE_DIRECTORY ${work})
set(failures "")
list(LENGTH cases n)
math(EXPR last "${n} - 1")
foreach(i RANGE 0 ${last} 3)
  math(EXPR h "${i} + 1")
  math(EXPR e "${i} + 2")
  list(GET cases ${i} layer)
  list(GET cases ${h} header)
  list(GET cases ${e} expect)
  string(REPLACE "|" ";" dirs "${${layer}_INCLUDES}")
  set(flags "")
  foreach(d ${dirs})
    list(APPEND flags "-I${d}")
  endforeach()
  string(MAKE_C_IDENTIFIER "${layer}_${header}" name)
  set(probe ${work}/${name}.cpp)
  file(WRITE ${probe} "#include \"${header}\"\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${CXX} -std=c++20 -fPIC -fsyntax-only ${flags} ${probe}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(FIND "${out}" "${header}: No such file" notFound)
  if(expect STREQUAL "ok" AND NOT rc EQUAL 0)
    string(APPEND failures "${layer} cannot include ${header}:\n${out}\n")
  elseif(expect STREQUAL "missing" AND notFound EQUAL -1)
    string(APPEND failures "${layer} reaches ${header} above it\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
