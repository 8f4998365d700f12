#pragma once
// The toolbox's Colour tab: the colour editing panel in its tab arrangement,
// the named colours of the tag database, "To &Doc", "<<< &Add to Custom"
// (stored at once), "&More Colours" through the colour picker, and Help.
// While it exists it answers the program's reloads of the user swatches
// and hands its ten user colours to the main window's unload.
#include "model/Colour.h"
#include "model/TagDatabase.h"
#include "tools/ColourCode.h"

#include <QWidget>

class QPushButton;

namespace tw {

class ColourPanel;

class frmFloatColour : public QWidget {
public:
    explicit frmFloatColour(QWidget* parent = nullptr);
    ~frmFloatColour() override;

    ColourPanel* panel() const { return m_panel; }
    UserColours userColours() const;
    void setUserColours(const UserColours& colours);

    // The loaded Colour tab, or null.
    static frmFloatColour* loaded();

    QPushButton* Command4 = nullptr;  // "To &Doc"
    QPushButton* cmdHelp3 = nullptr;  // "&Help"
    QPushButton* Command10 = nullptr; // "&More Colours"
    QPushButton* Command11 = nullptr; // "&Constants"

private:
    void load();
    void toDoc();
    void storeUserColours();
    void moreColours();

    ColourPanel* m_panel = nullptr;
    TagDatabase m_db;
};

QWidget* makeFloatColour(QWidget* parent);

// The ten user colours as the user sees them: the loaded Colour tab's,
// else the stored ones.
UserColours userColoursAsTheyStand();

} // namespace tw
