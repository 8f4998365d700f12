#include "tools/ColourCode.h"

#include "components/common/BuilderCalls.h"
#include "components/common/BuilderColour.h"
#include "components/common/ColourPickerClient.h"
#include "components/common/BuilderReturnType.h"
#include "editor/ActiveDocument.h"
#include "platform/Components.h"
#include "platform/DialogSeam.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"
#include "tools/ColourHelpers.h"
#include "model/ProgramFacts.h"

namespace tw {

namespace {

constexpr Colour kWhite = 0xFFFFFF;

// Two hex digits of the selection, from `at` (0-based), as one component.
int component(const QString& text, qsizetype at)
{
    QString pair = text.mid(at, 2);
    return colour::hexToByte(pair);
}

Colour fromComponents(const QString& text, qsizetype first)
{
    return Colour(component(text, first)) | Colour(component(text, first + 2)) << 8
        | Colour(component(text, first + 4)) << 16;
}

// How the selection is read, and how the chosen code is written back.
enum class CodeMode {
    Hash,   // "#" and six digits on one line: the result keeps its "#"
    Bare,   // exactly six characters: the result has no "#"
    NoCode, // anything else: black, and the result gets a "#"
};

struct StartColour {
    Colour colour = 0;
    CodeMode mode = CodeMode::NoCode;
};

// The selected text and its corners as the picker's start colour.
StartColour startColourOf(const QString& selected, const Selection& s)
{
    if (selected.startsWith(QLatin1Char('#')) && s.startLine == s.endLine && s.endColumn == s.startColumn + 7)
        return {fromComponents(selected, 1), CodeMode::Hash};
    if (selected.size() == 6)
        return {fromComponents(selected, 0), CodeMode::Bare};
    return {};
}

// A member call that failed ends the command; the document keeps what it had.
bool called(const CallResult& r, QVariant* result = nullptr)
{
    if (result)
        *result = r.value;
    return r.ok;
}

} // namespace

UserColours loadUserColours()
{
    UserColours colours{};
    for (int i = 0; i < kUserColourCount; ++i) {
        bool ok = false;
        const qlonglong value =
            Settings::get(programFacts().strREGENTRY, keys::secColors, keys::userColourKey(i)).trimmed().toLongLong(&ok);
        // Anything but a plain colour value reads as white.
        colours[size_t(i)] = ok && value >= 0 && value <= qlonglong(kWhite) ? Colour(value) : kWhite;
    }
    return colours;
}

std::function<void(const UserColours&)>& userColourSwatches()
{
    static std::function<void(const UserColours&)> swatches;
    return swatches;
}

std::optional<Colour> pickColour(Colour start)
{
    const std::unique_ptr<QObject> picker = client::create(colourpicker::kProgId);
    if (!picker) {
        DialogSeam::message(client::cannotOpenMessage(colourpicker::kFileName), MsgButtons::Ok);
        return std::nullopt;
    }
    QObject* p = picker.get();
    if (!called(colourpicker::setAppPath(p, programFacts().appPath))
        || !called(colourpicker::setStartColour(p, qint32(start))) || !called(colourpicker::open(p)))
        return std::nullopt;

    // The picker may have changed the user colours, whatever its result.
    if (const auto& swatches = userColourSwatches())
        swatches(loadUserColours());

    QVariant code;
    if (!called(colourpicker::returnType(p), &code))
        return std::nullopt;
    switch (code.toInt()) {
    case ReturnNothing:
        return std::nullopt;
    case ReturnDocument: {
        QVariant chosen;
        if (!called(colourpicker::chosenColour(p), &chosen))
            return std::nullopt;
        return Colour(chosen.toLongLong());
    }
    default:
        DialogSeam::message(builder::kUnknownBuilderReturn, MsgButtons::Ok);
        return std::nullopt;
    }
}

void goColourCode()
{
    const StartColour start = startColourOf(getSelText(), getSelection());
    const std::optional<Colour> chosen = pickColour(start.colour);
    if (!chosen)
        return;
    QString text = htmlColourCode(*chosen);
    if (start.mode == CodeMode::Bare)
        text.remove(0, 1);
    insertHTML(text);
}

} // namespace tw
