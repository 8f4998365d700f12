/*
 * Builds a fixed-size modal dialog that asks for an anchor name, and a command that turns the
 * accepted name into an opening anchor tag in the active document. goInsertAnchor calls
 * showInsertAnchor, which runs the dialog through DialogSeam::exec and returns the name box's raw
 * text only when the dialog is accepted. anchorName strips one leading "#", and both choose and
 * goInsertAnchor refuse a name that is empty after stripping. Return or Enter in the name box
 * reaches choose through the event filter, and Escape is swallowed. The dialog therefore closes
 * through OK, which needs a name, or through Cancel.
 */
#include "tools/AnchorDialog.h"

#include "components/common/ComDlgClient.h"
#include "editor/ActiveDocument.h"
#include "editor/EditorHost.h"
#include "model/FileTypeList.h"
#include "model/Options.h"
#include "platform/DialogFrame.h"
#include "platform/DialogSeam.h"
#include "tools/DialogButtons.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tw {

namespace {

// One help page number, passed both to helpButton and to the click handler below, so the two
// always agree.
constexpr int kAnchorHelpPage = 225;
// File must exist, path must exist, extension different, hide read-only.
constexpr int kOpenFlags = 7172;

} // namespace

AnchorDialog::AnchorDialog(QWidget* parent)
    : QDialog(parent, dialogFrameFlags(DialogBorder::Fixed))
{
    setObjectName(QStringLiteral("frmInsertAnchor"));
    setWindowTitle(QStringLiteral("Insert An Anchor"));
    setModal(true);

    // The label's width is fixed further down to 50 average characters, so the word-wrapped text
    // gives the dialog a stable width.
    Label1 = new QLabel(QStringLiteral("Please enter an name for your your new anchor.  Make sure it's a unique "
                                       "anchor name or you may have problems jumping to it."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setTextFormat(Qt::PlainText);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setToolTip(QStringLiteral("Unique Anchor name"));
    // The filter sends Return and Enter typed here to choose, so an empty name is caught before
    // the dialog closes.
    Text1->installEventFilter(this);

    Command4 = new QPushButton(QStringLiteral("..."), this);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setToolTip(QStringLiteral("Select a file"));
    // With autoDefault off, Enter never presses "..."; OK is the only default button.
    Command4->setAutoDefault(false);
    QFont bold = Command4->font();
    bold.setBold(true);
    Command4->setFont(bold);
    // Without the common-dialog component there is no file to choose; the
    // rest of the dialog works as ever.
    Command4->setEnabled(editorHost().commonDialog() != nullptr);

    cmdHelp = helpButton(kAnchorHelpPage, QStringLiteral("cmdHelp"), this);
    cmdHelp->setToolTip(QStringLiteral("Show help"));
    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Click this when finished"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAutoDefault(false);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(Text1, 1);
    nameRow->addWidget(Command4);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdHelp);
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(nameRow);
    layout->addLayout(buttons);
    // SetFixedSize makes the dialog follow its contents and never resize. For example, an average
    // character width of 7 px gives a 350 px label.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Label1->setFixedWidth(Label1->fontMetrics().averageCharWidth() * 50);

    connect(Command1, &QPushButton::clicked, this, &AnchorDialog::choose);
    connect(Command2, &QPushButton::clicked, this, &AnchorDialog::cancel);
    connect(Command4, &QPushButton::clicked, this, &AnchorDialog::chooseFile);
    connect(cmdHelp, &QPushButton::clicked, this, [] { editorHost().openHelpContext(kAnchorHelpPage); });

    // The dialog always opens with an empty name.
    Text1->clear();
}

// Called by OK and by Return in the name box. The check runs on the stripped name, so a lone "#"
// counts as empty.
void AnchorDialog::choose()
{
    // An anchor without a name cannot be jumped to: nothing goes in, and the
    // user is told so and may type one.
    if (anchorName(Text1->text()).isEmpty()) {
        DialogSeam::message(QStringLiteral("Please enter a name for the anchor."), MsgButtons::Ok, MsgIcon::Information,
                            windowTitle(), this);
        Text1->setFocus();
        return;
    }
    accept();
}

void AnchorDialog::cancel()
{
    reject();
}

// Hands the main window's native id to the file chooser as its owner, or 0 when there is no main
// window. The filter comes from the file-type list and the start folder from the last work folder.
// A cancelled chooser leaves the typed text untouched; a chosen file's fileName replaces it.
void AnchorDialog::chooseFile()
{
    EditorHost& host = editorHost();
    QObject* dialog = host.commonDialog();
    if (!dialog)
        return;
    QWidget* owner = host.mainWindow();
    const qlonglong handle = owner ? qlonglong(owner->winId()) : 0;
    const auto choice =
        comdlg::fileOpen(dialog, QStringLiteral("Anchor Name"), fileTypeList().filter(), dialogStartFolder(workFolders().lastFolder),
                         handle, kOpenFlags, 1);
    // Back in the name box whatever the chooser answered, so that typing goes on there.
    Text1->setFocus();
    if (choice)
        Text1->setText(choice->fileName);
}

void AnchorDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape does not close this dialog.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Return and Enter in the name box are consumed after calling choose, so the dialog's
// default-button handling does not also run. All other keys and widgets fall through to the base
// filter.
bool AnchorDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// With no owner given, the dialog sits over the editor's main window.
std::optional<QString> showInsertAnchor(QWidget* owner)
{
    if (!owner)
        owner = editorHost().mainWindow();
    AnchorDialog dialog(owner);
    // A scripted answer may only give the result: OK takes the typed name.
    if (DialogSeam::exec(&dialog) != QDialog::Accepted)
        return std::nullopt;
    // The text comes back as typed, including any "#"; callers strip it with anchorName.
    return dialog.Text1->text();
}

// Only one "#" is removed: "##top" becomes "#top".
QString anchorName(const QString& typed)
{
    // The name goes in as it is named, never with the "#" of a reference to it.
    return typed.startsWith(QLatin1Char('#')) ? typed.mid(1) : typed;
}

// The emptiness check is repeated here because a scripted result skips choose. Example: "#top"
// with capitalTags off inserts <a name="top">, and with it on inserts <A NAME="top">. Only the
// fixed opening part changes case; the name keeps its own.
void goInsertAnchor()
{
    const std::optional<QString> typed = showInsertAnchor();
    if (!typed)
        return;
    const QString name = anchorName(*typed);
    if (name.isEmpty())
        return;
    const QString open = QStringLiteral("<a name=\"");
    insertText((optionsStore().capitalTags() ? open.toUpper() : open.toLower()) + name + QStringLiteral("\">"));
    markChanged();
}

} // namespace tw
