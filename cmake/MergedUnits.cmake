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

# The Qt headers nearly every unit includes, for precompiled headers.
set(TW_QT_PCH_HEADERS
  <QApplication> <QCheckBox> <QComboBox> <QDialog> <QDir> <QFileInfo> <QFrame> <QGridLayout>
  <QGroupBox> <QHBoxLayout> <QKeyEvent> <QLabel> <QLineEdit> <QListWidget> <QPainter> <QPointer>
  <QPushButton> <QStyle> <QTabWidget> <QTimer> <QVBoxLayout> <QWidget>)

# With clang the libraries' units take those headers precompiled, a header
# per library: clang reads what a unit uses of it, and parsing them was most
# of a unit's compile (a twcomponent_common source: 10 s, 2 s so). GCC maps
# the whole of such a header in, which cost these units about what it saved;
# they parse the headers as before there.
function(tw_precompile_qt_with_clang)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    foreach(target ${ARGN})
      target_precompile_headers(${target} PRIVATE ${TW_QT_PCH_HEADERS})
    endforeach()
  endif()
endfunction()
