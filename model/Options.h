#pragma once
// The options record and the store that holds it for the run.
#include "model/Colour.h"
#include "model/Export.h"

#include <QObject>

#include <array>

namespace tw {

// The options of a run before the settings are read.
struct Options {
    int showTips = 1;
    bool autoSuggest = true;
    bool showToolboxAtStartup = false;
    bool showSideBarAtStartup = false;
    Colour colourText = 0;
    Colour colourTag = 0x800000;
    Colour colourCode = 0x800080;
    Colour colourValue = 0x800080;
    Colour colourLink = 0x808000;
    Colour colourComment = 0x8000;
    Colour colourBookmark = 0xFFFF00;
    bool wordWrapOn = true;
    bool autoCloseTags = false;
    bool autoCheckTags = false;
    int convertMode = 0;
    bool convertSlash = false;
    bool addFile = false;
    bool showDescription = false;
    bool closeToolbox = false;
    int undoGroup = 0;
    bool showLineNumbers = true;

    bool operator==(const Options&) const = default;
};

// The one options record of the run, loaded after start-up and saved by the
// options dialog and the all-tags case commands. Editors and the lexer
// follow changed(). Settings go to the application programFacts().strREGENTRY
// names (the main one while that is empty).
class TW_MODEL_EXPORT OptionsStore : public QObject {
    Q_OBJECT

public:
    const Options& options() const { return m_options; }
    // Replaces the record; changed() follows when anything differs.
    void setOptions(const Options& options);
    // Changes the record in place, e.g. update([](Options& o) { o.autoSuggest = false; }).
    template <typename F>
    void update(F&& change)
    {
        Options next = m_options;
        change(next);
        setOptions(next);
    }
    // Back to the record of a fresh run, tag case included.
    void reset();

    // Fills the record from the settings; a value that does not read as
    // its type takes its default.
    void load();
    void save() const;

    // The tag case of the moment: texts handed to the documents in upper
    // case. Lives for the run only, never stored.
    bool capitalTags() const { return m_capitalTags; }
    void setCapitalTags(bool upper);

signals:
    void changed();
    void tagCaseChanged(bool upper);

private:
    Options m_options;
    bool m_capitalTags = false;
};

TW_MODEL_EXPORT OptionsStore& optionsStore();

// Writes the ten custom colours to "Custom Colours" / "C1".."C10".
TW_MODEL_EXPORT void saveCustomColours(const std::array<Colour, 10>& colours);

} // namespace tw
