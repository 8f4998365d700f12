# The moc wrapper and the check of moc'd members (cmake/QuickMoc.cmake):
#  - the check names every line of probe-refused.h marked "refused", and no
#    other, and says nothing about probe-passes.h;
#  - the wrapper leaves out exactly the compiler's own include folders: a
#    project under /usr/src keeps its own, Qt keeps its own;
#  - moc run through it knows Qt's macros (the members under Q_OS_LINUX and
#    QT_CONFIG reach the meta-object) and its dependency file names Qt's
#    headers;
#  - a wrapper whose moc is gone says so and fails.
# Run by CTest with WRAPPER, REAL_MOC (empty when the build runs moc as it
# is), CHECK, PROBES, WORK, CXX, QT_FOLDERS and COMPILER_FOLDERS (the
# last two with "|" between folders).

cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" QT_FOLDERS "${QT_FOLDERS}")
string(REPLACE "|" ";" COMPILER_FOLDERS "${COMPILER_FOLDERS}")
set(failures "")
macro(fail text)
  list(APPEND failures "${text}")
endmacro()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# The check, over each probe.
foreach(probe refused passes)
  set(file "${PROBES}/probe-${probe}.h")
  execute_process(COMMAND "${CMAKE_COMMAND}" -DTW_MOC_CHECK_FILES=${file} -P "${CHECK}"
    RESULT_VARIABLE code ERROR_VARIABLE said OUTPUT_QUIET)
  file(READ "${file}" text)
  string(REGEX REPLACE "[^\n]" "" breaks "${text}")
  string(LENGTH "${breaks}" count)
  set(expected "")
  foreach(number RANGE 1 ${count})
    string(FIND "${text}" "\n" end)
    string(SUBSTRING "${text}" 0 ${end} line)
    math(EXPR end "${end} + 1")
    string(SUBSTRING "${text}" ${end} -1 text)
    if(line MATCHES "// refused$")
      list(APPEND expected ${number})
    endif()
  endforeach()
  string(REGEX MATCHALL "probe-${probe}\\.h:[0-9]+:" named "${said}")
  string(REGEX REPLACE "probe-${probe}\\.h:([0-9]+):" "\\1" named "${named}")
  if(NOT "${named}" STREQUAL "${expected}")
    fail("probe-${probe}.h: the check named lines '${named}', not '${expected}':\n${said}")
  endif()
  if(expected AND code EQUAL 0)
    fail("probe-${probe}.h: the check let the members pass")
  elseif(NOT expected AND NOT code EQUAL 0)
    fail("probe-${probe}.h: the check failed:\n${said}")
  endif()
endforeach()

if(REAL_MOC)
  file(READ "${WRAPPER}" wrapper)

  # What reaches moc: a stand-in that writes its arguments, one a line.
  set(stand_in "${WORK}/moc-stand-in.sh")
  file(WRITE "${stand_in}" "#!/bin/sh\nfor a do printf '%s\\n' \"$a\"; done\n")
  file(CHMOD "${stand_in}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  string(REPLACE "moc=\"${REAL_MOC}\"" "moc=\"${stand_in}\"" listing "${wrapper}")
  file(WRITE "${WORK}/listing.sh" "${listing}")
  file(CHMOD "${WORK}/listing.sh" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set(kept -DQT_CORE_LIB -I/usr/src/tarnwick/build/include-roots/twplatform -I/usr/include/tarnwick-probe)
  foreach(dir IN LISTS QT_FOLDERS)
    list(APPEND kept "-I${dir}")
  endforeach()
  set(given ${kept})
  foreach(dir IN LISTS COMPILER_FOLDERS)
    if(NOT dir IN_LIST QT_FOLDERS)
      list(APPEND given "-I${dir}")
    endif()
  endforeach()
  list(APPEND given --output-dep-file -o out.cpp)
  list(APPEND kept --output-dep-file -o out.cpp)
  execute_process(COMMAND "${WORK}/listing.sh" ${given} WORKING_DIRECTORY "${WORK}"
    OUTPUT_VARIABLE reached RESULT_VARIABLE code)
  string(STRIP "${reached}" reached)
  string(REPLACE "\n" ";" reached "${reached}")
  if(NOT code EQUAL 0 OR NOT "${reached}" STREQUAL "${kept}")
    fail("the wrapper gave moc\n  ${reached}\nnot\n  ${kept}")
  endif()

  # The real moc through the wrapper, as AUTOMOC runs it.
  execute_process(COMMAND "${CXX}" -dM -E -x c++ /dev/null OUTPUT_FILE "${WORK}/predefs.h")
  set(args --include "${WORK}/predefs.h")
  foreach(dir IN LISTS QT_FOLDERS COMPILER_FOLDERS)
    list(APPEND args "-I${dir}")
  endforeach()
  execute_process(COMMAND "${WRAPPER}" ${args} --output-dep-file -o "${WORK}/moc_probe.cpp"
    "${PROBES}/probe-refused.h" RESULT_VARIABLE code ERROR_VARIABLE said)
  file(READ "${WORK}/moc_probe.cpp" made)
  foreach(member called onUnix shown)
    if(NOT made MATCHES "\"${member}\"")
      fail("moc through the wrapper left out '${member}' (its #if was unknown to it)")
    endif()
  endforeach()
  if(made MATCHES "\"elsewhere\"")
    fail("moc through the wrapper took the #else of Q_OS_UNIX")
  endif()
  file(READ "${WORK}/moc_probe.cpp.d" depends)
  if(NOT depends MATCHES "/qsystemdetection\\.h" OR NOT depends MATCHES "/qobject\\.h")
    fail("moc's dependency file names no Qt header:\n${depends}")
  endif()

  # A wrapper whose moc is gone fails with a word saying so.
  string(REPLACE "moc=\"${REAL_MOC}\"" "moc=\"${WORK}/gone/moc\"" gone "${wrapper}")
  file(WRITE "${WORK}/gone.sh" "${gone}")
  file(CHMOD "${WORK}/gone.sh" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  execute_process(COMMAND "${WORK}/gone.sh" -o "${WORK}/none.cpp" "${PROBES}/probe-passes.h"
    RESULT_VARIABLE code ERROR_VARIABLE said)
  if(code EQUAL 0 OR NOT said MATCHES "no moc at '${WORK}/gone/moc'.*configure the build again")
    fail("a wrapper without its moc said '${said}' (exit ${code})")
  endif()
endif()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
