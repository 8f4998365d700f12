// libFuzzer target for the file-type list's reader: any bytes read as a
// list or as damage, nothing else. Checks:
// - a damaged list has no entries; a read one has no more entries than line
//   breaks plus one, no more characters than bytes, no line break or other
//   control character but tab in an entry, and some text unless it is empty;
// - saving what was read and reading that again gives the same entries, and
//   saving those gives the same bytes;
// - the side bar's pattern is built from the entries' patterns only.
#include "shell/FileTypes.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    using namespace tw;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    const FileTypesRead read = readFileTypes(bytes);
    if (read.status != FileTypesStatus::Loaded) {
        check(read.status == FileTypesStatus::Damaged && read.entries.isEmpty());
        return 0;
    }
    check(size > 0 || read.entries.isEmpty());
    qsizetype breaks = 0;
    for (char c : bytes)
        breaks += c == '\n' || c == '\r';
    check(read.entries.size() <= breaks + 1);
    bool anyText = size == 0;
    qsizetype characters = 0;
    for (const QString& entry : read.entries) {
        for (QChar c : entry)
            check(c == QLatin1Char('\t') || (c.unicode() >= 0x20 && (c.unicode() < 0x7F || c.unicode() > 0x9F)));
        anyText = anyText || !entry.isEmpty();
        characters += entry.size();
    }
    check(anyText && characters <= qsizetype(size));

    TextEncoding encoding = read.encoding;
    bool bom = read.bom;
    const std::optional<QByteArray> saved = fileTypesBytes(read.entries, encoding, bom);
    check(saved.has_value());
    const FileTypesRead again = readFileTypes(*saved);
    check(again.status == FileTypesStatus::Loaded && again.entries == read.entries);
    TextEncoding encodingAgain = again.encoding;
    bool bomAgain = again.bom;
    check(fileTypesBytes(again.entries, encodingAgain, bomAgain) == saved);

    FileTypeList list;
    list.setEntries(read.entries);
    check(!list.htmlFilePattern().contains(QLatin1String("*.*")));
    check(list.htmlFilePattern().size() <= characters + read.entries.size());
    check(list.filter().size() == characters + read.entries.size());
    return 0;
}
