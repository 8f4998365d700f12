#pragma once
// The charset an answer names, so a page shows in the encoding the editor
// reads it in: the one the page declares for itself (a <meta> charset line,
// a style sheet's @charset), else the editor's own choice for its bytes
// (UTF-16 by its byte order mark, UTF-8 when the bytes are valid UTF-8,
// else Windows-1252). A preview copy is written so that it reads back as
// the document's text, so it shows in the document's own encoding.
#include <QByteArray>

class QIODevice;

namespace localpages {

// For a text kind (HTML, plain text, style sheets, scripts); empty for every
// other kind. Reads the opened device and leaves it at its start.
QByteArray answerCharset(const QByteArray& mimeType, QIODevice* opened);

} // namespace localpages
