#pragma once
// The kept URLs' file, one URL a line, in the user's data folder. It is read
// byte for byte in its own encoding (any bytes at all: what is not UTF-8 is
// read as Windows-1252) and written back in that encoding, with its own
// line breaks and byte-order mark, so that no URL changes by being kept.
#include "platform/TextCodec.h"

#include <QString>
#include <QStringList>

class UrlStore {
public:
    static QString path();
    // Reads the file; a file that is not there holds no URLs.
    static UrlStore load();

    const QStringList& urls() const { return m_urls; }
    // Why the file could not be read; empty when it could (or is not there).
    // A store that could not be read is never written.
    const QString& readError() const { return m_readError; }
    bool writable() const { return m_readError.isEmpty(); }

    // Replaces the file with these URLs; false, with the reason, when it
    // could not be written (the file then stays as it was).
    bool save(const QStringList& urls, QString* error);

private:
    QStringList m_urls;
    QString m_readError;
    tw::TextEncoding m_encoding = tw::TextEncoding::Utf8;
    bool m_bom = false;
    tw::LineEnding m_ending = tw::LineEnding::Lf;
};
