/*
 * Offers a list of date and time formats, each shown as it renders the current moment, and inserts
 * the chosen rendering into the active document. fill builds every row as value, tab, format name
 * through dateTimeValue, which handles the three named formats through QLocale and passes the rest
 * to formatDateTime as patterns. goDateAndTime runs showDateAndTime, which runs the dialog and
 * takes the text before the tab of the current row, then hands that text to insertDialogResult.
 * dateTimeClock can supply a set time in place of the system clock.
 */
#include "tools/DateTimeDialog.h"

#include "editor/ActiveDocument.h"
#include "editor/DialogResult.h"
#include "editor/DocumentWindow.h"
#include "editor/EditorHost.h"
#include "platform/DialogFrame.h"
#include "platform/DialogSeam.h"
#include "tools/DialogButtons.h"
#include "editor/TabStopDelegate.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace tw {

namespace {

constexpr int kDateTimeHelpPage = 210;
// The tab stop of the list, in dialog units.
constexpr int kTabStopUnits = 100;

// The first character of a locale format that is neither a letter nor a
// quote: the separator it puts between its fields.
QString separatorOf(const QString& format, const QString& fallback)
{
    // Spaces are skipped as well as letters and quotes. For example, "dd.MM.yy" gives "." and
    // "HH:mm" gives ":", while an all-letter format gives the fallback.
    for (const QChar c : format) {
        if (!c.isLetter() && c != u'\'' && !c.isSpace())
            return QString(c);
    }
    return fallback;
}

// The locale's time form with seconds and without a time-zone name.
QString longTimeWithoutZone(const QLocale& locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        // An unquoted "t" is the zone field; quoted text keeps its t. Trimming drops the space
        // that stood before the zone, so "HH:mm:ss t" becomes "HH:mm:ss".
        if (!quoted && c == u't')
            continue;
        out += c;
    }
    return out.trimmed();
}

} // namespace

std::function<QDateTime()>& dateTimeClock()
{
    // Empty unless set; fill then reads the system clock.
    static std::function<QDateTime()> clock;
    return clock;
}

QStringList dateTimeFormatNames()
{
    return {QStringLiteral("NOW"),          QStringLiteral("LONG DATE"),       QStringLiteral("SHORT DATE"),
            QStringLiteral("DDDD DD MMMM YYYY"), QStringLiteral("DDDD DD MMMM YY"), QStringLiteral("DD/MMMM/YY"),
            QStringLiteral("DD/MMM/YYYY"),  QStringLiteral("DD/MMM/YY"),       QStringLiteral("DD/MM/YYYY"),
            QStringLiteral("DD/MM/YY"),     QStringLiteral("MM/DD/YYYY"),      QStringLiteral("MM/DD/YY"),
            QStringLiteral("HH:MM.SS"),     QStringLiteral("HH:MM"),           QStringLiteral("h:MM.SS"),
            QStringLiteral("h:MM")};
}

QString formatDateTime(const QString& pattern, const QDateTime& at, const QLocale& locale)
{
    const QDate date = at.date();
    const QTime time = at.time();
    const QString dateSeparator = separatorOf(locale.dateFormat(QLocale::ShortFormat), QStringLiteral("/"));
    const QString timeSeparator = separatorOf(locale.timeFormat(QLocale::ShortFormat), QStringLiteral(":"));
    const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };

    // Letter runs of the pattern, so that "M" can look at its neighbours.
    struct Token {
        QChar letter; // lower case; null for a literal
        int count = 0;
        QString literal;
    };
    QList<Token> tokens;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i).toLower();
        // Letters match in either case, so "DD" and "dd" are the same run; an "n" in the pattern
        // means minutes directly.
        if (QStringLiteral("dmyhns").contains(c)) {
            qsizetype j = i;
            while (j < pattern.size() && pattern.at(j).toLower() == c)
                ++j;
            tokens.append({c, int(j - i), QString()});
            i = j;
        } else {
            // Only "/" and ":" follow the locale; "." and other characters stay as written, so
            // "HH:MM.SS" keeps its dot.
            QString literal = c == u'/' ? dateSeparator : c == u':' ? timeSeparator : QString(pattern.at(i));
            tokens.append({QChar(), 0, literal});
            ++i;
        }
    }
    const auto neighbour = [&tokens](qsizetype from, int step) -> QChar {
        // Walks over literal tokens to the nearest letter run on that side, or gives null at the
        // end.
        for (qsizetype k = from + step; k >= 0 && k < tokens.size(); k += step) {
            if (!tokens[k].letter.isNull())
                return tokens[k].letter;
        }
        return QChar();
    };

    QString out;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.letter.isNull()) {
            out += t.literal;
            continue;
        }
        QChar letter = t.letter;
        // An "m" or "mm" next to hours or seconds means minutes; otherwise it means the month. For
        // example, "HH:MM.SS" has "h" before the MM, so it gives minutes, and "DD/MM/YY" has "d"
        // before and "y" after, so it gives the month. "MMM" and longer always give a month name.
        if (letter == u'm' && t.count <= 2 && (neighbour(i, -1) == u'h' || neighbour(i, 1) == u's'))
            letter = u'n';
        switch (letter.unicode()) {
        case u'd':
            // A run of 1 gives the bare number, 2 pads to two digits, 3 gives the short day name
            // and 4 or more the long name; dayOfWeek counts Monday as 1, as dayName expects.
            out += t.count == 1 ? QString::number(date.day())
                 : t.count == 2 ? two(date.day())
                 : locale.dayName(date.dayOfWeek(), t.count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        case u'm':
            out += t.count == 1 ? QString::number(date.month())
                 : t.count == 2 ? two(date.month())
                 : locale.monthName(date.month(), t.count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        case u'y':
            // For example, 2024 gives "24" for "YY" and "2024" for "YYYY", and 2005 gives "05".
            out += t.count <= 2 ? two(date.year() % 100) : QString::number(date.year());
            break;
        case u'h':
            // With a ":" separator, 9:05:07 as "h:MM.SS" gives "9:05.07", and as "HH:MM" it gives
            // "09:05".
            out += t.count == 1 ? QString::number(time.hour()) : two(time.hour());
            break;
        case u'n':
            out += t.count == 1 ? QString::number(time.minute()) : two(time.minute());
            break;
        case u's':
            out += t.count == 1 ? QString::number(time.second()) : two(time.second());
            break;
        default:
            break;
        }
    }
    return out;
}

QString dateTimeValue(const QString& name, const QDateTime& at, const QLocale& locale)
{
    // This gives the short date, a space, then the long time with seconds but no zone name.
    if (name == QLatin1String("NOW"))
        return locale.toString(at.date(), QLocale::ShortFormat) + QLatin1Char(' ')
            + locale.toString(at.time(), longTimeWithoutZone(locale));
    if (name == QLatin1String("LONG DATE"))
        return locale.toString(at.date(), QLocale::LongFormat);
    if (name == QLatin1String("SHORT DATE"))
        return locale.toString(at.date(), QLocale::ShortFormat);
    // Every other name is itself the pattern, so a new list entry needs only a pattern that
    // formatDateTime understands.
    return formatDateTime(name, at, locale);
}

DateTimeDialog::DateTimeDialog(QWidget* parent)
    : QDialog(parent, dialogFrameFlags(DialogBorder::Fixed))
{
    setObjectName(QStringLiteral("frmDateAndTime"));
    setWindowTitle(QStringLiteral("Date and Time"));
    setModal(true);

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setToolTip(QStringLiteral("Choose date or/and time format"));
    // The tab stop puts each format name in a column after its value.
    List1->setItemDelegate(new TabStopDelegate({kTabStopUnits}, false, List1));
    List1->installEventFilter(this);

    btnHelp = helpButton(kDateTimeHelpPage, QStringLiteral("btnHelp"), this);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setToolTip(QStringLiteral("Click this when done"));
    // OK is the default and Cancel never becomes one, so Enter always means OK.
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setToolTip(QStringLiteral("Cancel Date and Time"));
    cmdCancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(List1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, &DateTimeDialog::choose);
    connect(cmdCancel, &QPushButton::clicked, this, &DateTimeDialog::cancel);
    connect(btnHelp, &QPushButton::clicked, this, [] { editorHost().openHelpContext(kDateTimeHelpPage); });
    connect(List1, &QListWidget::itemDoubleClicked, this, &DateTimeDialog::choose);

    fill();

    // Room for every entry: a value longer than the tab stop puts its name
    // at the next multiple of the stop.
    const QFontMetricsF metrics(List1->font());
    const qreal stop = dialogUnitsToPixels(kTabStopUnits, metrics);
    qreal widest = 0;
    for (int i = 0; i < List1->count(); ++i) {
        const QString entry = List1->item(i)->text();
        const qreal value = metrics.horizontalAdvance(entry.section(QLatin1Char('\t'), 0, 0));
        // With a 150-pixel stop, a 120-pixel value puts the name at 150, and a 200-pixel value
        // puts it at 300 (ceil(201/150) = 2 stops).
        const qreal nameAt = std::max(1.0, std::ceil((value + 1) / stop)) * stop;
        widest = std::max(widest, nameAt + metrics.horizontalAdvance(entry.section(QLatin1Char('\t'), 1)));
    }
    // The margin leaves room for the frame on both sides plus six average characters.
    const int margin = 2 * List1->frameWidth() + 6 * int(metrics.averageCharWidth());
    List1->setMinimumWidth(int(std::ceil(widest)) + margin);
    // Each row gets its font height plus two pixels, so the list is sized for all sixteen entries;
    // with the fixed size constraint, the dialog then fits the list.
    List1->setMinimumHeight(List1->count() * (int(metrics.height()) + 2) + 2 * List1->frameWidth());
    List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void DateTimeDialog::fill()
{
    List1->clear();
    const std::function<QDateTime()>& clock = dateTimeClock();
    for (const QString& name : dateTimeFormatNames()) {
        // The clock is read once for each entry.
        const QDateTime now = clock ? clock() : QDateTime::currentDateTime();
        List1->addItem(dateTimeValue(name, now) + QLatin1Char('\t') + name);
    }
    // The first row starts current, so OK without a click gives the NOW value.
    List1->setCurrentRow(0);
}

QString DateTimeDialog::selectedValue() const
{
    const QListWidgetItem* item = List1->currentItem();
    // The result is empty when no row is current.
    if (!item)
        return QString();
    return item->text().section(QLatin1Char('\t'), 0, 0);
}

void DateTimeDialog::choose()
{
    accept();
}

void DateTimeDialog::cancel()
{
    reject();
}

void DateTimeDialog::keyPressEvent(QKeyEvent* event)
{
    // No key closes the dialog but Enter for the default button.
    if (event->key() == Qt::Key_Escape) {
        // Accepting the event here keeps QDialog from rejecting, so only Cancel closes without a
        // value.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool DateTimeDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == List1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter is caught at the list, so there it chooses the current row and goes no further.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

std::optional<QString> showDateAndTime(QWidget* owner)
{
    if (!owner)
        owner = editorHost().mainWindow();
    DateTimeDialog dialog(owner);
    // A scripted answer may only give the result: OK takes the selected
    // entry, anything else counts as Cancel.
    if (DialogSeam::exec(&dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedValue();
}

void goDateAndTime()
{
    if (openDocCount() <= 0)
        return;
    const std::optional<QString> value = showDateAndTime();
    if (!value)
        return;
    // Lets pending non-input events run before inserting; since they can leave no document active,
    // the next line checks for one again.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!activeDocument())
        return;
    insertDialogResult(*value);
}

} // namespace tw
