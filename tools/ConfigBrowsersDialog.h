#pragma once
// The browser settings dialog `frmConfigBrowsers` ("Configure Browsers"):
// whether the external preview asks before it saves a changed document,
// and the version of the browser engine the program shows pages with.
#include <QDialog>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace tw {

// "BrowserSettings" / "AskSave" as a number: a missing key, and a stored
// text that is not a number, count as 1 (ask).
double askSaveValue();
// True when the external preview asks before saving (the value is 1).
bool askSaveBeforePreview();

// "Qt WebEngine <version> (Chromium <version>)", or "?" when the engine
// does not say.
QString browserEngineVersion();

class ConfigBrowsersDialog : public QDialog {
    Q_OBJECT
public:
    explicit ConfigBrowsersDialog(QWidget* parent = nullptr);

    QGroupBox* frmBrowserSettings = nullptr;
    QLabel* lblInternetExplorerVersion = nullptr;
    QLabel* lblIEVersion = nullptr;
    QLabel* lblAskSave = nullptr;
    QCheckBox* chkAskSave = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdApply = nullptr;

    // Stores the check box as "AskSave", disables Apply, focus to OK.
    void apply();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
};

// Shows the dialog modally over owner (null: centred on the screen).
void showConfigBrowsers(QWidget* owner = nullptr);

} // namespace tw
