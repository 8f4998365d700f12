#include "components/common/PictureFile.h"

#include "platform/RegularFile.h"

#include <QFile>
#include <QImageReader>

namespace tw::picture {

namespace {
void prepare(QImageReader& reader)
{
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(kAllocationLimitMiB);
}
} // namespace

QSize probeSize(QIODevice* device)
{
    QImageReader reader(device);
    prepare(reader);
    return reader.size();
}

QSize probeSize(const QString& path)
{
    const OpenedFile opened = RegularFile::open(path, kMaxFileBytes);
    if (!opened)
        return {};
    return probeSize(opened.file.get());
}

QImage readForDisplay(const QString& path, const QSize& size)
{
    const OpenedFile opened = RegularFile::open(path, kMaxFileBytes);
    if (!opened)
        return {};
    QImageReader reader(opened.file.get());
    prepare(reader);
    const QSize full = reader.size();
    // Decoding reads every pixel even when it scales as it goes: a picture too
    // big to hold whole is refused before a slow read of a small file's claims.
    if (full.isValid() && qint64(full.width()) * full.height() * 4 > qint64(kAllocationLimitMiB) * 1024 * 1024)
        return {};
    // Formats that decode at a smaller size (JPEG) do so; the rest decode whole within the limit.
    if (full.isValid() && size.isValid() && reader.supportsOption(QImageIOHandler::ScaledSize)
        && (full.width() > size.width() || full.height() > size.height()))
        reader.setScaledSize(size);
    QImage image = reader.read();
    if (image.isNull() || !size.isValid() || image.size() == size)
        return image;
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace tw::picture
