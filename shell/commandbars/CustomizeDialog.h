#pragma once
// The command bars' own customisation: which toolbars and docking bands
// show, and which tools.
#include <QDialog>

class QListWidget;

namespace tw {

class CommandBarControl;

class CustomizeDialog : public QDialog {
    Q_OBJECT
public:
    CustomizeDialog(CommandBarControl& bars, QWidget* parent = nullptr);
    // Shows the dialog through the dialog seam; OK applies the ticks.
    int run();

    QListWidget* bandList() const { return m_bands; }
    QListWidget* toolList() const { return m_tools; }

private:
    void apply();

    CommandBarControl& m_bars;
    QListWidget* m_bands;
    QListWidget* m_tools;
};

} // namespace tw
