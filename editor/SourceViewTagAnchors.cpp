// Places known to stand outside every tag, where a reading of the tag at the
// caret may start instead of at the document's start.
#include "editor/SourceView.h"

#include <QByteArray>
#include <QThread>

#include <algorithm>
#include <climits>

namespace tw {

namespace {

using UL = unsigned long;

// Below this length a document is read from its start at the first key as
// quickly as its places would be read aside.
constexpr long kAnchorsReadAside = 4 * kTagAnchorStride;

// The byte length of the UTF-8 character whose first byte is lead.
int utf8Length(unsigned char lead)
{
    return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

} // namespace

struct SourceView::TagAnchorReading {
    std::unique_ptr<QThread> thread;
    // Written by the thread, read once it has finished.
    std::shared_ptr<std::vector<TagAnchorAt>> found = std::make_shared<std::vector<TagAnchorAt>>();
    // The first byte an edit since the copy touched.
    long editedFrom = LONG_MAX;
    quint64 number = 0;
    ~TagAnchorReading()
    {
        if (thread)
            thread->wait();
    }
};

void SourceView::forgetTagAnchorsFrom(long position)
{
    // A change at or before a place may put it inside a tag.
    const auto from = std::lower_bound(m_tagAnchors.begin(), m_tagAnchors.end(), position,
                                       [](const TagAnchorAt& a, long p) { return a.byte < p; });
    m_tagAnchors.erase(from, m_tagAnchors.end());
    if (m_anchorReading)
        m_anchorReading->editedFrom = std::min(m_anchorReading->editedFrom, position);
}

void SourceView::readTagAnchorsOfLoad()
{
    endTagAnchorReading();
    m_tagAnchors.clear();
    const long length = long(SendScintilla(SCI_GETLENGTH));
    if (length < kAnchorsReadAside)
        return;
    const char* p = reinterpret_cast<const char*>(SendScintilla(SCI_GETCHARACTERPOINTER));
    static quint64 readings = 0;
    auto reading = std::make_shared<TagAnchorReading>();
    reading->number = ++readings;
    reading->thread.reset(QThread::create([found = reading->found, bytes = QByteArray(p, length), kind = m_markupKind] {
        const QString text = QString::fromUtf8(bytes);
        QList<TagAnchor> anchors;
        lastTagOf(text, &anchors, 0, kind);
        // UTF-16 offsets to bytes, walking the text once.
        qsizetype unit = 0;
        qsizetype byte = 0;
        for (const TagAnchor& a : anchors) {
            while (unit < a.at && byte < bytes.size()) {
                const auto lead = static_cast<unsigned char>(bytes.at(byte));
                unit += lead >= 0xF0 ? 2 : 1;
                byte += utf8Length(lead);
            }
            if (unit == a.at && byte < bytes.size() && bytes.at(byte) == '<')
                found->push_back({long(byte), a.relies});
        }
    }));
    connect(reading->thread.get(), &QThread::finished, this, [this, number = reading->number] {
        if (m_anchorReading && m_anchorReading->number == number)
            takeTagAnchorsRead();
    });
    m_anchorReading = reading;
    reading->thread->start();
}

void SourceView::takeTagAnchorsRead() const
{
    const std::shared_ptr<TagAnchorReading> reading = std::exchange(m_anchorReading, nullptr);
    reading->thread->wait();
    const std::vector<TagAnchorAt>& found = *reading->found;
    std::vector<TagAnchorAt> merged;
    merged.reserve(m_tagAnchors.size() + found.size());
    auto kept = found.begin();
    auto keptEnd = std::lower_bound(found.begin(), found.end(), reading->editedFrom,
                                    [](const TagAnchorAt& a, long p) { return a.byte < p; });
    auto noted = m_tagAnchors.begin();
    while (kept != keptEnd || noted != m_tagAnchors.end()) {
        const bool takeKept = noted == m_tagAnchors.end() || (kept != keptEnd && kept->byte < noted->byte);
        const TagAnchorAt next = takeKept ? *kept++ : *noted++;
        if (merged.empty() || merged.back().byte != next.byte)
            merged.push_back(next);
    }
    m_tagAnchors = std::move(merged);
}

void SourceView::endTagAnchorReading()
{
    m_anchorReading.reset();
}

QString SourceView::copyFromTagAnchor(int column, int line, long bytesAhead, TextPos* start, qsizetype* caretAt,
                                     bool* atEnd, quint16* relies, QStringView after) const
{
    const long b = bytePos(column, line);
    const long length = long(SendScintilla(SCI_GETLENGTH));
    long e = std::min(length, b + std::max(bytesAhead, 1L));
    while (e < length && e > b && (SendScintilla(SCI_GETCHARAT, UL(e)) & 0xC0) == 0x80)
        --e;
    *atEnd = e >= length;
    auto before = [&] {
        return std::upper_bound(m_tagAnchors.begin(), m_tagAnchors.end(), b,
                                [](long p, const TagAnchorAt& a) { return p < a.byte; });
    };
    // Far from every place kept, the places read aside are waited for: the
    // reading would take no less.
    if (m_anchorReading) {
        const auto at = before();
        const long from = at == m_tagAnchors.begin() ? 0 : std::prev(at)->byte;
        if (b - from > kAnchorsReadAside)
            takeTagAnchorsRead();
    }
    // Every place is the "<" of a tag; one that is not is passed over. One
    // relying on a mark that now stands between it and the end of the copy
    // is forgotten: the marks are looked for once per stretch, back from
    // the end.
    // What the reading reads: up to the caret alone when nothing is
    // asked for after it (the character copied after it is not read).
    const long readEnd = bytesAhead > 0 ? e : b;
    long a = 0;
    quint16 startRelies = 0;
    quint16 present = 0;
    long scannedFrom = readEnd;
    // A mark may begin in the copy and end in what follows it.
    quint16 inAfter = 0;
    if (!after.isEmpty()) {
        const long from = std::max(0L, readEnd - 3);
        const char* p = reinterpret_cast<const char*>(SendScintilla(SCI_GETRANGEPOINTER, UL(from), readEnd - from));
        inAfter = marksFoundIn(QString(QString::fromUtf8(p, readEnd - from) + after.toString()), kAbsentMarks);
    }
    for (auto at = before(); at != m_tagAnchors.begin();) {
        --at;
        if (at->byte >= e || SendScintilla(SCI_GETCHARAT, UL(at->byte)) != '<')
            continue;
        if (at->relies & kAbsentMarks) {
            if (at->byte < scannedFrom) {
                // A mark that straddles the end of the stretch is found too.
                const long to = std::min(readEnd, scannedFrom + 3);
                const char* p = reinterpret_cast<const char*>(SendScintilla(SCI_GETRANGEPOINTER, UL(at->byte),
                                                                            to - at->byte));
                present |= marksFoundIn(QByteArrayView(p, to - at->byte), kAbsentMarks);
                scannedFrom = at->byte;
            }
            if (at->relies & present) {
                at = m_tagAnchors.erase(at);
                continue;
            }
            if (at->relies & inAfter)
                continue;
        }
        a = at->byte;
        startRelies = at->relies;
        break;
    }
    if (relies)
        *relies = startRelies;
    *start = posToColumn(a);
    if (e <= a) {
        *caretAt = 0;
        return QString();
    }
    // One copy of the whole range: the part before the caret may be the
    // whole document.
    const char* p = reinterpret_cast<const char*>(SendScintilla(SCI_GETRANGEPOINTER, UL(a), e - a));
    // UTF-16 units before the caret: one per character, two for those
    // of four bytes.
    qsizetype units = 0;
    for (const char* c = p; c < p + (b - a); ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        units += (byte & 0xC0) != 0x80;
        units += byte >= 0xF0;
    }
    *caretAt = units;
    return QString::fromUtf8(p, e - a);
}

void SourceView::noteTagAnchors(const TextPos& start, QStringView text, const QList<TagAnchor>& anchors)
{
    long byte = bytePos(start);
    qsizetype counted = 0;
    for (const TagAnchor& anchor : anchors) {
        if (anchor.at < counted || anchor.at > text.size())
            continue;
        byte += long(text.mid(counted, anchor.at - counted).toUtf8().size());
        counted = anchor.at;
        const auto at = std::lower_bound(m_tagAnchors.begin(), m_tagAnchors.end(), byte,
                                         [](const TagAnchorAt& a, long p) { return a.byte < p; });
        if (at == m_tagAnchors.end() || at->byte != byte)
            m_tagAnchors.insert(at, {byte, anchor.relies});
    }
}

} // namespace tw
