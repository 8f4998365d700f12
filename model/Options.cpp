/*
 * Reads and writes the options record through Settings under the run's application name, and keeps
 * the one store whose signals editors follow. load() and save() map each field to a section and
 * key. Numbers and colours that do not parse or do not fit fall back to the defaults given in
 * load().
 */
#include "model/Options.h"

#include "model/ProgramFacts.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"

namespace tw {

namespace {
// While programFacts has no registry name, every read and write goes to keys::appMain.
QString app()
{
    const QString& name = programFacts().strREGENTRY;
    return name.isEmpty() ? QString(keys::appMain) : name;
}

bool readBool(QLatin1StringView section, QLatin1StringView key, bool fallback)
{
    return Settings::toBool(Settings::get(app(), section, key), fallback);
}

long long readNumber(QLatin1StringView section, QLatin1StringView key, long long fallback)
{
    bool ok = false;
    // The stored text is trimmed, so " 42 " reads as 42. Empty or non-numeric text leaves ok false
    // and gives the fallback.
    const long long n = Settings::get(app(), section, key).trimmed().toLongLong(&ok);
    return ok ? n : fallback;
}

Colour readColour(QLatin1StringView key, Colour fallback)
{
    // A colour must fit 32 unsigned bits; -1 or 0x100000000 fall back.
    const long long n = readNumber(keys::secOptions, key, fallback);
    return (n >= 0 && n <= 0xFFFFFFFFLL) ? Colour(n) : fallback;
}

void writeBool(QLatin1StringView section, QLatin1StringView key, bool value)
{
    Settings::set(app(), section, key, value);
}

void writeNumber(QLatin1StringView section, QLatin1StringView key, long long value)
{
    Settings::set(app(), section, key, value);
}
} // namespace

void OptionsStore::setOptions(const Options& options)
{
    // An identical record emits nothing, so calls that change nothing do not make listeners redo
    // their work.
    if (options == m_options)
        return;
    m_options = options;
    emit changed();
}

void OptionsStore::reset()
{
    // Tag case lives outside the record, so it is reset separately. Each setter signals only when
    // its own value changes.
    setOptions(Options{});
    setCapitalTags(false);
}

void OptionsStore::setCapitalTags(bool upper)
{
    if (upper == m_capitalTags)
        return;
    m_capitalTags = upper;
    emit tagCaseChanged(upper);
}

OptionsStore& optionsStore()
{
    static OptionsStore store;
    return store;
}

void OptionsStore::load()
{
    using namespace keys;
    // Starting from the current record, fields that load() does not read, such as showLineNumbers,
    // keep their value.
    Options o = m_options;
    o.showTips = int(readNumber(secOptions, showTips, 1));
    o.autoSuggest = readBool(secOptions, autoSuggest, true);
    o.showToolboxAtStartup = readBool(secOptions, showToolboxAtStartup, true);
    o.showSideBarAtStartup = readBool(secOptions, showSideBarAtStartup, false);
    o.colourText = readColour(colourText, 0);
    o.colourTag = readColour(colourTag, 0x800000);
    o.colourCode = readColour(colourCode, 0x800080);
    o.colourLink = readColour(colourLink, 0x800080);
    o.colourValue = readColour(colourValue, 0x808000);
    o.colourComment = readColour(colourComment, 0x8000);
    o.colourBookmark = readColour(colourBookmark, 0xFFFF00);
    o.wordWrapOn = readBool(secOptions, wordWrapOn, true);
    o.autoCloseTags = readBool(secOptions, autoCloseTags, true);
    o.autoCheckTags = readBool(secOptions, autoCheckTags, true);
    o.convertMode = int(readNumber(secOptions, convertMode, 2));
    o.convertSlash = readBool(secOptions, convertSlash, true);
    o.addFile = readBool(secOptions, addFile, false);
    o.showDescription = readBool(secOptions, showDescription, true);
    o.closeToolbox = readBool(secOptions, closeToolbox, true);
    // undoGroup is read from the settings section, the other fields from the options section.
    o.undoGroup = int(readNumber(secSettings, undoGroup, 0));
    // The toolbox never opens by itself at start.
    o.showToolboxAtStartup = false;
    // All fields are set first, so listeners get at most one changed() for the whole load.
    setOptions(o);
}

void OptionsStore::save() const
{
    using namespace keys;
    const Options& o = m_options;
    // showLineNumbers and undoGroup go to the settings section, everything else to the options
    // section.
    writeBool(secSettings, showLineNumbers, o.showLineNumbers);
    writeNumber(secSettings, undoGroup, o.undoGroup);
    writeNumber(secOptions, showTips, o.showTips);
    writeBool(secOptions, showToolboxAtStartup, o.showToolboxAtStartup);
    writeBool(secOptions, autoSuggest, o.autoSuggest);
    writeBool(secOptions, showSideBarAtStartup, o.showSideBarAtStartup);
    // Colours are written as plain numbers, the form readColour reads back within its range check.
    writeNumber(secOptions, colourTag, o.colourTag);
    writeNumber(secOptions, colourCode, o.colourCode);
    writeNumber(secOptions, colourValue, o.colourValue);
    writeNumber(secOptions, colourComment, o.colourComment);
    writeNumber(secOptions, colourText, o.colourText);
    writeNumber(secOptions, colourLink, o.colourLink);
    writeNumber(secOptions, colourBookmark, o.colourBookmark);
    writeBool(secOptions, wordWrapOn, o.wordWrapOn);
    writeBool(secOptions, autoCloseTags, o.autoCloseTags);
    writeBool(secOptions, autoCheckTags, o.autoCheckTags);
    writeNumber(secOptions, convertMode, o.convertMode);
    writeBool(secOptions, convertSlash, o.convertSlash);
    writeBool(secOptions, addFile, o.addFile);
    writeBool(secOptions, showDescription, o.showDescription);
    writeBool(secOptions, closeToolbox, o.closeToolbox);
}

// The index runs 0 to 9 and customColourKey turns it into the key. The cast writes each colour as
// a number.
void saveCustomColours(const std::array<Colour, 10>& colours)
{
    for (int i = 0; i < 10; ++i)
        Settings::set(app(), keys::secCustomColours, keys::customColourKey(i), (long long)colours[size_t(i)]);
}

} // namespace tw
