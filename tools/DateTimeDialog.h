#pragma once
// The date-and-time dialog `frmDateAndTime`: the current date and time in
// sixteen forms, one chosen and handed back.
#include <QDateTime>
#include <QDialog>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QListWidget;
class QPushButton;

namespace tw {

// Where the dialog reads the time, once per entry. Tests set a fixed clock;
// an empty function means the system clock.
std::function<QDateTime()>& dateTimeClock();

// The names of the sixteen entries, in list order ("NOW", "LONG DATE",
// "SHORT DATE", then the format patterns).
QStringList dateTimeFormatNames();

// A pattern of the entry names applied to a moment: D/DD day, DDD/DDDD
// weekday name, M/MM month (minutes right after an hour or before seconds),
// MMM/MMMM month name, YY/YYYY year, H/HH hour 0-23, N/NN minutes, S/SS
// seconds; "/" is the locale's date separator, ":" its time separator;
// letter case does not count and anything else stands for itself.
QString formatDateTime(const QString& pattern, const QDateTime& at, const QLocale& locale = QLocale());
// The value of a named entry: "NOW" the locale's short date and time with
// seconds, "LONG DATE" and "SHORT DATE" the locale's forms, any other name
// the pattern it spells.
QString dateTimeValue(const QString& name, const QDateTime& at, const QLocale& locale = QLocale());

class DateTimeDialog : public QDialog {
    Q_OBJECT
public:
    explicit DateTimeDialog(QWidget* parent = nullptr);

    // The selected entry up to its first tab (the whole entry without one).
    QString selectedValue() const;

    QListWidget* List1 = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill();
    void choose();
    void cancel();
};

// Shows DateTimeDialog modally over the owner; answers the chosen value,
// nothing when it was cancelled.
std::optional<QString> showDateAndTime(QWidget* owner = nullptr);
// The insert-date-and-time command: with a document open, the dialog, and
// unless it was cancelled its value goes in at the caret.
void goDateAndTime();

} // namespace tw
