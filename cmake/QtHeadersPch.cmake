# tw_precompile_qt(<target> [<header>...])
# Most of a unit's compile time goes to parsing the Qt headers it includes:
# a library whose sources compile one by one (twtools, twcomponent_common)
# parsed much the same 150 000 lines for each. The target parses them once,
# into a precompiled header of the widgets' common headers and the headers
# named, which all its sources (and its moc output) take.
set(TW_QT_PCH_HEADERS
  <QApplication> <QCheckBox> <QComboBox> <QDialog> <QDir> <QFileInfo> <QFrame> <QGridLayout>
  <QGroupBox> <QHBoxLayout> <QKeyEvent> <QLabel> <QLineEdit> <QListWidget> <QPainter> <QPointer>
  <QPushButton> <QStyle> <QTabWidget> <QTimer> <QVBoxLayout> <QWidget>)

function(tw_precompile_qt target)
  target_precompile_headers(${target} PRIVATE ${TW_QT_PCH_HEADERS} ${ARGN})
endfunction()
