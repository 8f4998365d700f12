#pragma once
// The tip of the day and the about box.
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollBar;

namespace tw {

// The lines of a tips file: a line ends at CR LF, CR or LF; every line, an
// empty one too, is a tip; a break at the very end starts no further tip.
// UTF-8 when the bytes are valid UTF-8, else Windows-1252.
QStringList readTipLines(const QByteArray& bytes);

// "Tip of the Day".
class TipDialog : public QDialog {
    Q_OBJECT
public:
    explicit TipDialog(QWidget* owner = nullptr);

    // Reads the tips and shows one at random; false (and no tips) for an
    // empty name or a file that is not there.
    bool LoadTips(const QString& fileName);
    // Shows the current tip when there is any.
    void DisplayCurrentTip();
    // Draws the current tip at random (possibly the same again) and shows it.
    void showRandomTip();

    QStringList tips() const { return m_tips; }
    int currentTip() const { return m_currentTip; }
    QString tipText() const;

    QCheckBox* chkLoadTipsAtStartup = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdNextTip = nullptr;
    QPushButton* cmdHelp = nullptr;

private:
    QLabel* m_tipText = nullptr;
    QStringList m_tips;
    int m_currentTip = 0; // counted from 1
};

// Shows the tip of the day modally, owned by the main window.
void showTipOfTheDay();

// The about box.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* owner = nullptr, int runTimes = 0);

    // Starts the first system-information program found; otherwise (or when
    // it fails to start) "System Information Is Unavailable At This Time".
    void StartSysInfo();

    QLabel* lblVersion = nullptr;
    QLabel* lblRunTimes = nullptr;
    QLabel* lblLink1 = nullptr;
    QLabel* lblLink2 = nullptr;
    QScrollBar* vsbScroll = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;
    QPushButton* cmdHelp = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openLink(const QString& address);
};

// The system-information programs looked for, in order, on the search path.
QStringList& systemInfoPrograms();

// Shows the about box modally, owned by the main window.
void showAboutBox();

} // namespace tw
