#pragma once
// The fault dialog `frmError`: shows the program-wide fault record with the
// program version and the time it was raised, opens its help page and copies
// the whole report to the clipboard.
#include <QDialog>
#include <QString>

class QDateTime;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tw {

class FaultDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpPage = 115;

    // Reads the record at once; the time shown is the time of this call.
    explicit FaultDialog(QWidget* parent = nullptr);

    QString versionText() const { return m_versionText; }
    QString dateText() const { return m_dateText; }

    // The general date-and-time text: the locale's short date and long time.
    static QString generalDateText(const QDateTime& when);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void cmdHelp_Click();
    void cmdCopy_Click();

    QString m_versionText;
    QString m_dateText;
};

} // namespace tw
