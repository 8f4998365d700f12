#pragma once
// The colour picker's dialog: the editing panel, Help, OK and Cancel. OK
// (and a double-click on a colour) stores the user colours and hands the
// preview's colour back with code 3; Cancel and the title-bar box hand back
// nothing with code 0.
#include <QDialog>

namespace tw {
class ColourPanel;
}
class QPushButton;

class frmColourPicker : public QDialog {
    Q_OBJECT
public:
    frmColourPicker();

    tw::ColourPanel* panel() const { return m_panel; }
    // Shows the dialog modally through the dialog seam; returns when it has closed.
    int run();

    static QString settingsApp() { return QStringLiteral("TARN2002"); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void load();
    void accept() override;
    void reject() override;
    void showHelp();

    tw::ColourPanel* m_panel = nullptr;
};
