#pragma once
// What the guard of local pages' requests and the server of their files
// both judge by.
#include <QByteArray>
#include <QString>
#include <QUrl>

namespace localpages {

inline const QByteArray kScheme = QByteArrayLiteral("twpage");

bool isScheme(const QUrl& url, const QByteArray& scheme);
// The clean path an address of the scheme names.
QString pathOf(const QUrl& url);
// True when a dot-name lies on the way to the resolved file from the site of
// the page at the initiator: past its site folder for a page of a site in
// use, on the whole path for any other page. Nothing is hidden from the
// program's own loads (no initiator).
bool pathHiddenFrom(const QString& resolvedFile, const QUrl& initiator);

} // namespace localpages
