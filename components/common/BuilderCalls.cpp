/*
 * Helpers that create one component by its ProgID through client::create, call its members in a
 * fixed order and hand back what it answered. Every call's CallResult goes through called, so the
 * first failure is shown in a message box and the rest of the sequence is skipped. Results come
 * back as std::optional: nothing means cancelled, failed or an unknown result code. The component
 * is held in the pointer client::create returns and is released when the helper returns.
 */
#include "components/common/BuilderCalls.h"

#include "components/common/BuilderBase.h"
#include "components/common/BuilderClient.h"
#include "components/common/ColourPickerClient.h"
#include "components/common/ComDlgClient.h"
#include "components/common/HelpClient.h"
#include "components/common/PreviewClient.h"
#include "platform/DialogSeam.h"

#include <QWidget>

namespace tw::builder {

namespace {
// A plain OK box with no icon and an empty caption, owned by parent.
void say(const QString& text, QWidget* parent)
{
    DialogSeam::message(text, MsgButtons::Ok, MsgIcon::None, QString(), parent);
}

// A member call that failed (a missing member, an error the component raised)
// is reported and ends the click, rather than leaving the dialog half done.
bool called(const CallResult& result, QWidget* parent)
{
    if (!result.ok)
        say(result.description, parent);
    return result.ok;
}

// The result code a component answered; nothing when the call itself failed.
std::optional<int> resultCode(const CallResult& r, QWidget* parent)
{
    // The code is read with toInt, so an answer that is not a number comes back as 0.
    if (!called(r, parent))
        return std::nullopt;
    return r.value.toInt();
}

// A cancel (ReturnNothing) gives nothing without a message. Any code other than ReturnInsert is
// reported with unknownMessage. So getReturnText is fetched only after an insert.
std::optional<QString> insertResult(QObject* builder, const QString& unknownMessage, QWidget* parent)
{
    const auto code = resultCode(builderclient::returnType(builder), parent);
    if (!code || *code == ReturnNothing)
        return std::nullopt;
    if (*code != ReturnInsert) {
        say(unknownMessage, parent);
        return std::nullopt;
    }
    const CallResult text = builderclient::returnText(builder);
    if (!called(text, parent))
        return std::nullopt;
    return text.value.toString();
}
} // namespace

// For example "/opt/tw" gives "/opt/tw/", while "/opt/tw/" is returned unchanged.
QString addslash(const QString& text)
{
    return text.endsWith(QLatin1Char('/')) ? text : text + QLatin1Char('/');
}

void showHelpPage(const QString& appPath, int page, QWidget* parent)
{
    // appPath is not passed through addslash, so it must already end in "/": appPath "/opt/tw/"
    // with page 12 gives "/opt/tw/help/12.htm".
    showHelpFile(appPath + QStringLiteral("help/") + QString::number(page) + QStringLiteral(".htm"), parent);
}

void showHelpFile(const QString& path, QWidget* parent)
{
    auto viewer = client::create(help::kProgId);
    if (!viewer) {
        say(client::cannotOpenMessage(help::kFileName), parent);
        return;
    }
    called(help::open(viewer.get(), path), parent);
}

void showPreview(const QString& html, const QString& folder, QWidget* parent)
{
    auto window = client::create(preview::kProgId);
    if (!window) {
        say(client::cannotOpenMessage(preview::kFileName), parent);
        return;
    }
    // The HTML is set before the window opens; if setText fails, open is never called.
    if (!called(preview::setText(window.get(), html), parent))
        return;
    called(preview::open(window.get(), addslash(folder)), parent);
}

std::optional<qint32> pickColour(const QString& appPath, qint32 colour, QWidget* parent)
{
    auto picker = client::create(colourpicker::kProgId);
    if (!picker) {
        say(client::cannotOpenMessage(colourpicker::kFileName), parent);
        return std::nullopt;
    }
    QObject* p = picker.get();
    // The three calls run in order under ||, so the first failure stops the others and only its
    // description is shown.
    if (!called(colourpicker::setAppPath(p, appPath), parent)
        || !called(colourpicker::setStartColour(p, colour), parent) || !called(colourpicker::open(p), parent))
        return std::nullopt;
    const auto code = resultCode(colourpicker::returnType(p), parent);
    if (!code || *code == ReturnNothing)
        return std::nullopt;
    // The picker answers ReturnDocument, not ReturnInsert, for a chosen colour; any other code is
    // reported as unknown.
    if (*code != ReturnDocument) {
        say(kUnknownBuilderReturn, parent);
        return std::nullopt;
    }
    const CallResult chosen = colourpicker::chosenColour(p);
    if (!called(chosen, parent))
        return std::nullopt;
    // The answer is read as a 64-bit integer and narrowed to the 32 bits of a colour Long.
    return qint32(chosen.value.toLongLong());
}

std::optional<comdlg::FileChoice> chooseFile(const QString& title, const QString& filter, const QString& folder,
                                             QWidget* parent)
{
    auto dialogs = client::create(comdlg::kProgId);
    if (!dialogs) {
        // The file name is written out here rather than built by client::cannotOpenMessage.
        say(QStringLiteral("Can't Open 'TWcomdlg.dll'"), parent);
        return std::nullopt;
    }
    // The owner is the builder's window (0 while it has none: the component then
    // takes the window in front). Flags 7172: the file and path must exist, no read-only box.
    const qlonglong owner = parent ? qlonglong(parent->window()->internalWinId()) : 0;
    const comdlg::FileDialogResult chosen = comdlg::builderFileOpen(dialogs.get(), title, filter, folder, owner, 7172);
    // failed carries the call's error; otherwise choice is passed on as it came, empty on Cancel.
    if (chosen.failed) {
        say(chosen.failed->description, parent);
        return std::nullopt;
    }
    return chosen.choice;
}

namespace {
// A builder or the URL manager: its three texts in, its opening member, its result.
std::optional<QString> runTextContract(const QString& progId, const QString& fileName, CallResult (*open)(QObject*),
                                       const QString& appPath, const QString& allText, const QString& selectedText,
                                       QWidget* parent)
{
    // Shared by runBuilder and pickStoredUrl, which differ only in the opening member passed in as
    // open.
    auto builder = client::create(progId);
    if (!builder) {
        say(client::cannotOpenMessage(fileName), parent);
        return std::nullopt;
    }
    QObject* b = builder.get();
    // The three inputs are set before the opening member is called; a failure at any step skips
    // every later call.
    if (!called(builderclient::setAppPath(b, appPath), parent)
        || !called(builderclient::setAllText(b, allText), parent)
        || !called(builderclient::setSelectedText(b, selectedText), parent) || !called(open(b), parent))
        return std::nullopt;
    return insertResult(b, kUnknownBuilderReturn, parent);
}
} // namespace

std::optional<QString> runBuilder(const QString& progId, const QString& fileName, const QString& appPath,
                                  const QString& allText, const QString& selectedText, QWidget* parent)
{
    return runTextContract(progId, fileName, builderclient::openBuilder, appPath, allText, selectedText, parent);
}

std::optional<QString> pickStoredUrl(const QString& appPath, const QString& allText, const QString& selectedText,
                                     QWidget* parent)
{
    return runTextContract(builderclient::kUrlManagerProgId, builderclient::kUrlManagerFileName,
                           builderclient::openPicker, appPath, allText, selectedText, parent);
}

std::optional<QString> chooseAnchor(const QString& appPath, const QString& allText, QWidget* parent)
{
    // The chooser is given no setAllText or setSelectedText; the document text goes in as
    // openAnchor's argument instead.
    auto chooser = client::create(builderclient::kAnchorChooserProgId);
    if (!chooser) {
        say(client::cannotOpenMessage(builderclient::kAnchorChooserFileName), parent);
        return std::nullopt;
    }
    QObject* c = chooser.get();
    if (!called(builderclient::setAppPath(c, appPath), parent)
        || !called(builderclient::openAnchor(c, allText), parent))
        return std::nullopt;
    // An unknown code is reported with the anchor chooser's own message.
    return insertResult(c, kUnknownAnchorReturn, parent);
}

} // namespace tw::builder
