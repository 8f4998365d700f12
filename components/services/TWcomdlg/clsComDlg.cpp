#include "clsComDlg.h"

QString clsComDlg::dllVBVersion() const { return QStringLiteral("6.0"); }
int clsComDlg::dllMajor() const { return TW_LIB_MAJOR; }
int clsComDlg::dllMinor() const { return TW_LIB_MINOR; }
int clsComDlg::dllRevision() const { return TW_LIB_REVISION; }
