#pragma once
// Reading a picture file for a small display. The format is decided from the
// file's content, never its name; the size comes from the header alone; the
// picture is decoded at the display's size where the format can, and never
// past the reader's allocation limit, so a huge or lying file cannot take
// the memory. Only a regular file up to kMaxFileBytes is read (a FIFO or a
// device would block or never end); anything else reads as no picture.
#include <QImage>
#include <QSize>
#include <QString>

class QIODevice;

namespace tw::picture {

inline constexpr int kAllocationLimitMiB = 256;
inline constexpr qint64 kMaxFileBytes = qint64(kAllocationLimitMiB) * 1024 * 1024;

// The picture's size from its header; invalid when the content is no picture.
QSize probeSize(QIODevice* device);
QSize probeSize(const QString& path);

// The picture scaled to `size` (stretched); a null image when the file cannot be read.
QImage readForDisplay(const QString& path, const QSize& size);

} // namespace tw::picture
