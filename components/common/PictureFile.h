#pragma once
// Reading a picture file for a small display. The format is decided from the
// file's content, never its name; the size comes from the header alone; the
// picture is decoded at the display's size where the format can, and never
// past the reader's allocation limit, so a huge or lying file cannot take
// the memory.
#include <QImage>
#include <QSize>
#include <QString>

class QIODevice;

namespace tw::picture {

inline constexpr int kAllocationLimitMiB = 256;

// The picture's size from its header; invalid when the content is no picture.
QSize probeSize(QIODevice* device);
QSize probeSize(const QString& path);

// The picture scaled to `size` (stretched); a null image when the file cannot be read.
QImage readForDisplay(const QString& path, const QSize& size);

} // namespace tw::picture
