// Places known to stand outside every tag, or in the text of a script, a
// textarea and the like in a known state, where a reading of the tag at the
// caret may start instead of at the document's start.
#include "editor/SourceView.h"

#include <QByteArray>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <climits>

namespace tw {

namespace {

using UL = unsigned long;

// Below this length a document is read from its start at the first key as
// quickly as its places would be read aside.
constexpr long kAnchorsReadAside = 4 * kTagAnchorStride;

// The places of a loaded document are read a window of its text at a time,
// each from the last place the window before found: what is held aside
// beside the document is one window's bytes and their UTF-16, never a copy
// of the whole text.
constexpr long kAnchorWindow = 1L << 20;

std::atomic<qint64> bytesReadAside{0};

// The byte length of the UTF-8 character whose first byte is lead.
int utf8Length(unsigned char lead)
{
    return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

} // namespace

// One window of the text, copied by the view, read on a thread of its own
// or (when a key waits for it) by the view.
struct SourceView::TagAnchorWindow {
    long from = 0;
    quint16 relies = 0;
    MarkupKind kind = MarkupKind::Html;
    QByteArray bytes;
    bool toTheEnd = false;
    // Places found, as offsets in bytes; none when a mark the start relies
    // on stands in the window (nothing of it can be read from there).
    std::vector<TagAnchorAt> found;
    bool broken = false;

    void read()
    {
        if (marksFoundIn(QByteArrayView(bytes), relies & kAbsentMarks)) {
            broken = true;
            bytes = QByteArray();
            return;
        }
        const QString text = QString::fromUtf8(bytes);
        QList<TagAnchor> anchors;
        lastTagOf(text, &anchors, relies, kind);
        // UTF-16 offsets to bytes, walking the text once.
        qsizetype unit = 0;
        qsizetype byte = 0;
        for (const TagAnchor& a : anchors) {
            while (unit < a.at && byte < bytes.size()) {
                const auto lead = static_cast<unsigned char>(bytes.at(byte));
                unit += lead >= 0xF0 ? 2 : 1;
                byte += utf8Length(lead);
            }
            if (unit == a.at && byte > 0 && byte < bytes.size() && ((a.relies & kTextState) || bytes.at(byte) == '<'))
                found.push_back({long(byte), a.relies});
        }
        bytesReadAside += bytes.size();
        bytes = QByteArray();
    }
};

struct SourceView::TagAnchorReading {
    // Where the next window starts, and what a reading from there relies on.
    long from = 0;
    quint16 relies = 0;
    long window = kAnchorWindow;
    // The window being read aside, and its thread (which goes by itself).
    std::shared_ptr<TagAnchorWindow> inFlight;
    QPointer<QThread> thread;
    // The first byte an edit since the window in flight was copied touched.
    long editedFrom = LONG_MAX;
};

qint64 SourceView::tagPlacesBytesReadAside()
{
    return bytesReadAside;
}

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
    if (long(SendScintilla(SCI_GETLENGTH)) < kAnchorsReadAside)
        return;
    m_anchorReading = std::make_shared<TagAnchorReading>();
    readTagAnchorWindow(true);
}

std::shared_ptr<SourceView::TagAnchorWindow> SourceView::copyTagAnchorWindow() const
{
    TagAnchorReading& r = *m_anchorReading;
    const long length = long(SendScintilla(SCI_GETLENGTH));
    long end = std::min(length, r.from + r.window);
    while (end < length && end > r.from && (SendScintilla(SCI_GETCHARAT, UL(end)) & 0xC0) == 0x80)
        --end;
    auto w = std::make_shared<TagAnchorWindow>();
    w->from = r.from;
    w->relies = r.relies;
    w->kind = m_markupKind;
    w->toTheEnd = end >= length;
    // The slice is copied here, on the view's thread: the control may move
    // or grow its buffer at any edit, so no other thread reads it.
    const char* p = reinterpret_cast<const char*>(SendScintilla(SCI_GETRANGEPOINTER, UL(r.from), end - r.from));
    w->bytes = QByteArray(p, end - r.from);
    r.editedFrom = LONG_MAX;
    return w;
}

void SourceView::readTagAnchorWindow(bool aside) const
{
    std::shared_ptr<TagAnchorWindow> w = copyTagAnchorWindow();
    if (!aside) {
        w->read();
        takeTagAnchorWindow(*w);
        return;
    }
    m_anchorReading->inFlight = w;
    QThread* thread = QThread::create([w] { w->read(); });
    m_anchorReading->thread = thread;
    // The thread holds its window only: a closed or reloaded document lets
    // it go without waiting, and it ends by itself.
    connect(thread, &QThread::finished, this, [this, w] {
        if (m_anchorReading && m_anchorReading->inFlight == w) {
            m_anchorReading->inFlight.reset();
            takeTagAnchorWindow(*w);
            if (m_anchorReading)
                readTagAnchorWindow(true);
        }
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void SourceView::takeTagAnchorWindow(const TagAnchorWindow& w) const
{
    TagAnchorReading& r = *m_anchorReading;
    if (w.broken) {
        m_anchorReading.reset();
        return;
    }
    // What an edit since the copy may have moved is left out.
    const long cut = r.editedFrom;
    std::vector<TagAnchorAt> found;
    for (const TagAnchorAt& a : w.found) {
        if (w.from + a.byte < cut)
            found.push_back({w.from + a.byte, a.relies});
    }
    std::vector<TagAnchorAt> merged;
    merged.reserve(m_tagAnchors.size() + found.size());
    auto kept = found.begin();
    auto noted = m_tagAnchors.begin();
    while (kept != found.end() || noted != m_tagAnchors.end()) {
        const bool takeKept = noted == m_tagAnchors.end() || (kept != found.end() && kept->byte < noted->byte);
        const TagAnchorAt next = takeKept ? *kept++ : *noted++;
        if (merged.empty() || merged.back().byte != next.byte)
            merged.push_back(next);
    }
    m_tagAnchors = std::move(merged);
    if (!found.empty()) {
        // The next window starts at the last place that relies on nothing
        // more than this window's start did: a place after a value or
        // comment that the window's end cut may rely on a mark that the
        // next window holds, and nothing could be read from it.
        auto next = std::find_if(found.rbegin(), found.rend(), [&w](const TagAnchorAt& a) {
            return (a.relies & ~kTextState & ~w.relies) == 0;
        });
        if (next == found.rend())
            next = found.rbegin();
        r.from = next->byte;
        r.relies = next->relies;
        r.window = kAnchorWindow;
    } else if (cut <= w.from) {
        // The window's start itself was edited: from the last place before.
        const auto at = std::lower_bound(m_tagAnchors.begin(), m_tagAnchors.end(), cut,
                                         [](const TagAnchorAt& a, long p) { return a.byte < p; });
        r.from = at == m_tagAnchors.begin() ? 0 : std::prev(at)->byte;
        r.relies = at == m_tagAnchors.begin() ? 0 : std::prev(at)->relies;
        r.window = kAnchorWindow;
    } else if (w.toTheEnd) {
        m_anchorReading.reset();
    } else {
        // No place in the window (one long tag or comment): a longer one.
        r.window *= 2;
    }
    if (m_anchorReading && w.toTheEnd && cut == LONG_MAX)
        m_anchorReading.reset();
}

void SourceView::readTagAnchorsUpTo(long position) const
{
    while (m_anchorReading) {
        if (m_anchorReading->inFlight) {
            if (m_anchorReading->thread)
                m_anchorReading->thread->wait();
            const std::shared_ptr<TagAnchorWindow> w = std::exchange(m_anchorReading->inFlight, nullptr);
            takeTagAnchorWindow(*w);
        } else if (m_anchorReading->from + kAnchorsReadAside < position) {
            readTagAnchorWindow(false);
        } else {
            readTagAnchorWindow(true);
            return;
        }
    }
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
            readTagAnchorsUpTo(b);
    }
    // Every place outside text is the "<" of a tag; one that is not is passed over. One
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
        // A place in text may stand at any character.
        const long c = SendScintilla(SCI_GETCHARAT, UL(at->byte));
        if (at->byte >= e || ((at->relies & kTextState) ? (c & 0xC0) == 0x80 : c != '<'))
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
