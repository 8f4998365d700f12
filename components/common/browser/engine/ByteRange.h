#pragma once
// What a request's "Range" header asks of a body of a known length, as an
// HTTP server reads it: one range of bytes ("a-b", "a-", "-n"). A header
// that is malformed, names another unit or asks for several ranges is
// ignored, and the whole body is the answer, as the protocol allows.
#include <QByteArrayView>
#include <QtGlobal>

namespace localpages {

struct ByteRange {
    enum class Ask { Whole, Part, Unsatisfiable };
    Ask ask = Ask::Whole;
    // Of a part: its first byte and how many follow it.
    qint64 from = 0;
    qint64 count = 0;
};

// The range the request head (its lines up to the empty one) asks for.
ByteRange askedRange(QByteArrayView head, qint64 length);

} // namespace localpages
