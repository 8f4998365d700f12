#include "platform/IniText.h"

namespace tw {

namespace {

char hexDigit(uint value)
{
    return "0123456789ABCDEF"[value & 0xF];
}

bool isHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Letters, digits and "_-." stand as they are; "/" inside a key becomes
// "\"; anything else is %XX, or %UXXXX past Latin-1.
void appendName(QByteArray& out, QStringView name)
{
    for (const QChar qc : name) {
        const char16_t c = qc.unicode();
        if (c == u'/') {
            out += '\\';
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'
                   || c == u'-' || c == u'.') {
            out += char(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += hexDigit(c >> 4);
            out += hexDigit(c);
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += hexDigit(c >> shift);
        }
    }
}

// A value as the reader takes it back: backslash escapes for the quote, the
// backslash and control characters, text past ASCII as UTF-8, and quotes
// around a value holding ";", "," or "=" or starting or ending in a blank.
void appendValue(QByteArray& out, const QString& text)
{
    const qsizetype start = out.size();
    bool quote = false;
    // After a numeric escape a hex digit would be read as part of it.
    bool escapeHexNext = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u';' || c == u',' || c == u'=')
            quote = true;
        if (escapeHexNext && isHexDigit(c)) {
            out += "\\x" + QByteArray::number(uint(c), 16);
            continue;
        }
        escapeHexNext = false;
        switch (c) {
        case u'\a': out += "\\a"; break;
        case u'\b': out += "\\b"; break;
        case u'\f': out += "\\f"; break;
        case u'\n': out += "\\n"; break;
        case u'\r': out += "\\r"; break;
        case u'\t': out += "\\t"; break;
        case u'\v': out += "\\v"; break;
        case u'"': out += "\\\""; break;
        case u'\\': out += "\\\\"; break;
        default:
            if (c < 0x20) {
                out += "\\x" + QByteArray::number(uint(c), 16);
                escapeHexNext = true;
            } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                out += QStringView(text).sliced(i, 2).toUtf8();
                ++i;
            } else {
                out += QStringView(text).sliced(i, 1).toUtf8();
            }
        }
    }
    if (quote || (out.size() > start && (out.at(start) == ' ' || out.back() == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

// A text value; one that starts with "@" doubles it, as the reader takes
// "@" for the mark of a typed value.
QString valueText(const QString& text)
{
    return text.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + text : text;
}

void appendVariant(QByteArray& out, const QVariant& value)
{
    if (!value.isValid()) {
        out += "@Invalid()";
        return;
    }
    if (value.metaType().id() == QMetaType::QStringList) {
        // Read from a line of unquoted commas: written back as that list.
        const QStringList items = value.toStringList();
        if (items.size() != 1) {
            for (qsizetype i = 0; i < items.size(); ++i) {
                if (i > 0)
                    out += ", ";
                appendValue(out, valueText(items[i]));
            }
            return;
        }
    }
    appendValue(out, valueText(value.toString()));
}

} // namespace

QByteArray iniText(const std::map<QString, QVariant>& values)
{
    // Keys by section, each section's keys sorted.
    std::map<QString, std::map<QString, const QVariant*>> sections;
    for (const auto& [fullKey, value] : values) {
        const qsizetype slash = fullKey.indexOf(QLatin1Char('/'));
        const QString section = slash < 0 ? QString() : fullKey.left(slash);
        sections[section][slash < 0 ? fullKey : fullKey.mid(slash + 1)] = &value;
    }
    QByteArray out;
    for (const auto& [section, keys] : sections) {
        if (!out.isEmpty())
            out += '\n';
        QByteArray header;
        appendName(header, section);
        if (header.isEmpty())
            header = "General";
        else if (header.compare("general", Qt::CaseInsensitive) == 0)
            header = "%General"; // a section of that name, not the keys without one
        out += '[' + header + "]\n";
        for (const auto& [key, value] : keys) {
            appendName(out, key);
            out += '=';
            appendVariant(out, *value);
            out += '\n';
        }
    }
    return out;
}

} // namespace tw
