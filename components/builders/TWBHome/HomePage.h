#pragma once
// Home pages from wizard templates: reading a template, its header, and the
// merge that puts the user's entries in place of the template's placeholders.
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>

namespace homepage {

// The template's text, decoded as documents are, every line break CR LF;
// nothing when it cannot be read (missing, a folder, a FIFO or device,
// unreadable, too big).
std::optional<QString> readTemplate(const QString& path);
// The same from the file's bytes.
QString templateText(QByteArrayView bytes);

struct Header {
    QString title;  // characters 81 to 100
    QString author; // 103 to 119
    QString notes;  // 122 to 145
};
Header templateHeader(const QString& text);

// What the user entered, stage by stage.
struct Entries {
    QString title, heading;
    bool centreHeading = false;
    QString background, picture;
    bool centrePicture = false;
    QString text; // line breaks CR LF
    bool centreText = false;
    QString linkText[3], linkUrl[3];
    bool centreLinks = false;
    QString email, author;
    bool centreContact = false;
    bool showUpdated = false;
};

// Each line break of the text (CR and the character after it) as "<BR>".
QString textWithBreaks(const QString& text);

// The current date and time: the locale's short date, one blank, the time with seconds.
QString dateAndTime();

// The page: the template copied with every placeholder replaced by its entry's
// fragment. Fragments are never scanned again. `now` gives the date and time.
QString buildHomePage(const QString& templateText, const Entries& entries,
                      const std::function<QString()>& now = dateAndTime);

} // namespace homepage
