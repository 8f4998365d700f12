#pragma once
// Answers the local pages' scheme: a file at an origin it belongs to, opened
// as the path names it (no link swapped in on the way) and judged as opened.
// Small files are answered from memory; only a few requests are answered at
// once (so a page holds only a few of the program's open files), the rest
// waiting their turn.
#include <QList>
#include <QPointer>
#include <QWebEngineUrlSchemeHandler>

class QWebEngineUrlRequestJob;

namespace localpages {

class LocalFileServer final : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    void answer(QWebEngineUrlRequestJob* job, const QByteArray& type, QIODevice* device);
    void answered();

    int m_answering = 0;
    QList<QPointer<QWebEngineUrlRequestJob>> m_waiting;
};

} // namespace localpages
