/*
 * Builds the modeless find and replace dialog and runs its three operations against whatever
 * editor the target callback returns at the moment of each press. prepare() switches the visible
 * controls between modes and seeds the search field. Each operation records the search text first,
 * then works through SourceView's find, select, overwrite and replace-all calls, and sets the
 * change marker when the edited view is the active document's. Messages for no match and for the
 * replacement count go through DialogSeam, parented to the dialog.
 */
#include "editor/FindReplaceDialog.h"

#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/EditorHost.h"
#include "editor/SourceView.h"
#include "platform/Busy.h"
#include "platform/DialogFrame.h"
#include "platform/DialogSeam.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

namespace tw {

namespace {

// The document's change marker, when the view is the active document's.
void markViewChanged(const SourceView* view)
{
    // markChanged is called only when the edited view belongs to the active document; an edit in
    // any other view leaves no marker.
    DocumentWindow* w = activeDocument();
    if (w && w->txtTextNew == view)
        markChanged();
}

} // namespace

FindReplaceDialog::FindReplaceDialog(std::function<SourceView*()> target, QWidget* parent)
    : QDialog(parent), m_target(std::move(target))
{
    setObjectName(QStringLiteral("frmFindReplace"));
    // Modeless, so the user can keep editing documents while the dialog stays open.
    setModal(false);

    findLabel = new QLabel(QStringLiteral("Fi&nd what:"), this);
    findEdit = new QLineEdit(this);
    findEdit->setObjectName(QStringLiteral("txtFind"));
    // The buddy makes the label's mnemonic move the focus into the field.
    findLabel->setBuddy(findEdit);
    replaceLabel = new QLabel(QStringLiteral("Re&place with:"), this);
    replaceEdit = new QLineEdit(this);
    replaceEdit->setObjectName(QStringLiteral("txtReplace"));
    replaceLabel->setBuddy(replaceEdit);

    wholeWordCheck = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    wholeWordCheck->setObjectName(QStringLiteral("chkWholeWord"));
    matchCaseCheck = new QCheckBox(QStringLiteral("Match &case"), this);
    matchCaseCheck->setObjectName(QStringLiteral("chkMatchCase"));
    selectionOnlyCheck = new QCheckBox(QStringLiteral("&Selection only"), this);
    selectionOnlyCheck->setObjectName(QStringLiteral("chkSelectionOnly"));

    directionBox = new QGroupBox(QStringLiteral("Direction"), this);
    upOption = new QRadioButton(QStringLiteral("&Up"), directionBox);
    upOption->setObjectName(QStringLiteral("optUp"));
    downOption = new QRadioButton(QStringLiteral("&Down"), directionBox);
    downOption->setObjectName(QStringLiteral("optDown"));
    // Down is the starting direction; prepare never resets it, so a choice of Up lasts between
    // shows.
    downOption->setChecked(true);
    auto* directionLayout = new QHBoxLayout(directionBox);
    directionLayout->addWidget(upOption);
    directionLayout->addWidget(downOption);

    findNextButton = new QPushButton(QStringLiteral("&Find Next"), this);
    findNextButton->setObjectName(QStringLiteral("cmdFindNext"));
    // The default button, so Enter in either field runs Find Next.
    findNextButton->setDefault(true);
    replaceButton = new QPushButton(QStringLiteral("&Replace"), this);
    replaceButton->setObjectName(QStringLiteral("cmdReplace"));
    replaceAllButton = new QPushButton(QStringLiteral("Replace &All"), this);
    replaceAllButton->setObjectName(QStringLiteral("cmdReplaceAll"));
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cmdCancel"));
    // Without auto-default, Cancel does not take over Enter when it gets the focus.
    cancelButton->setAutoDefault(false);

    auto* fields = new QGridLayout;
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(findEdit, 0, 1);
    fields->addWidget(replaceLabel, 1, 0);
    fields->addWidget(replaceEdit, 1, 1);
    fields->setColumnStretch(1, 1);

    auto* options = new QVBoxLayout;
    options->addWidget(wholeWordCheck);
    options->addWidget(matchCaseCheck);
    options->addWidget(selectionOnlyCheck);
    auto* lower = new QHBoxLayout;
    lower->addLayout(options);
    lower->addStretch(1);
    lower->addWidget(directionBox);

    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addStretch(1);
    left->addLayout(lower);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(findNextButton);
    buttons->addWidget(replaceButton);
    buttons->addWidget(replaceAllButton);
    buttons->addWidget(cancelButton);
    buttons->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    // Sized by what it shows: it grows for replacing and shrinks back.
    setDialogFrame(this, DialogBorder::Fixed);

    connect(findNextButton, &QPushButton::clicked, this, [this] { findNext(); });
    connect(replaceButton, &QPushButton::clicked, this, [this] { replace(); });
    connect(replaceAllButton, &QPushButton::clicked, this, [this] { replaceAll(); });
    // reject only hides the dialog; the instance stays for the next show.
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Every change of the find text enables or disables the three action buttons.
    connect(findEdit, &QLineEdit::textChanged, this, [this] { textEdited(); });

    // Starts in Find mode, so the replace-only controls are hidden before the first show.
    prepare(Find);
}

SourceView* FindReplaceDialog::targetView() const
{
    // An empty target function counts as no editor.
    return m_target ? m_target() : nullptr;
}

void FindReplaceDialog::prepare(Mode mode)
{
    m_mode = mode;
    const bool replacing = mode == Replace;
    setWindowTitle(replacing ? QStringLiteral("Replace") : QStringLiteral("Find"));
    replaceLabel->setVisible(replacing);
    replaceEdit->setVisible(replacing);
    replaceButton->setVisible(replacing);
    replaceAllButton->setVisible(replacing);
    selectionOnlyCheck->setVisible(replacing);
    // Replacing goes down the document.
    directionBox->setVisible(!replacing);

    QString text = m_lastSearched;
    bool severalLines = false;
    if (SourceView* view = targetView()) {
        const Selection s = view->selection();
        severalLines = s.startLine != s.endLine;
        if (!s.empty() && !severalLines)
            text = view->copyRange(s.startColumn, s.startLine, s.endColumn, s.endLine);
    }
    findEdit->setText(text);
    findEdit->selectAll();
    selectionOnlyCheck->setChecked(replacing && severalLines);
    // Called directly, so the buttons match the field even when setText left its text unchanged.
    textEdited();
    // Fits the dialog to the controls now visible: larger in Replace mode, smaller in Find mode.
    adjustSize();
}

void FindReplaceDialog::textEdited()
{
    // The replace buttons are enabled in Find mode as well, but they are hidden there.
    const bool any = !findEdit->text().isEmpty();
    findNextButton->setEnabled(any);
    replaceButton->setEnabled(any);
    replaceAllButton->setEnabled(any);
}

void FindReplaceDialog::remember()
{
    m_lastSearched = findEdit->text();
}

void FindReplaceDialog::notFound(const QString& text)
{
    DialogSeam::message(QStringLiteral("Cannot find \"") + text + QLatin1Char('"'), MsgButtons::Ok,
                        MsgIcon::Information, QString(), this);
}

bool FindReplaceDialog::findNext()
{
    SourceView* view = targetView();
    const QString text = findEdit->text();
    if (!view || text.isEmpty())
        return false;
    // Recorded before searching, so a search that finds nothing still becomes the last searched
    // text.
    remember();
    // Up counts only in Find mode; in Replace mode the direction box is hidden and the search goes
    // down even if Up was left checked.
    const bool backward = m_mode == Find && upOption->isChecked();
    if (view->findAndSelect(text, backward, matchCaseCheck->isChecked(), wholeWordCheck->isChecked()))
        return true;
    notFound(text);
    return false;
}

bool FindReplaceDialog::replace()
{
    SourceView* view = targetView();
    const QString text = findEdit->text();
    if (!view || text.isEmpty())
        return false;
    remember();
    const bool matchCase = matchCaseCheck->isChecked();
    const bool wholeWord = wholeWordCheck->isChecked();
    // Only a selection that is itself a match is replaced; otherwise the
    // button finds the next match first, as Find Next does.
    bool replaced = false;
    const Selection s = view->selection();
    if (!s.empty()) {
        const QString selected = view->copyRange(s.startColumn, s.startLine, s.endColumn, s.endLine);
        // Searches forward from the selection start; the selection counts as a match only when the
        // first hit begins exactly there.
        const std::optional<TextPos> hit = view->find(text, s.startColumn, s.startLine, false, matchCase, wholeWord);
        // The size and compare checks make the selection equal the search text. Example: with "ab"
        // selected inside "cabd" and whole word on, no hit starts at the selection, so nothing is
        // replaced and the next match is selected instead.
        if (hit && *hit == TextPos{s.startColumn, s.startLine} && selected.size() == text.size()
            && selected.compare(text, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0) {
            view->insertOverwrite(s.startColumn, s.startLine, s.endColumn, s.endLine, replaceEdit->text());
            markViewChanged(view);
            replaced = true;
        }
    }
    // Runs whether or not a replacement happened, so each press leaves the next match selected; a
    // not-found message here does not undo a replacement already made, and the return value still
    // reports it.
    if (!view->findAndSelect(text, false, matchCase, wholeWord))
        notFound(text);
    return replaced;
}

int FindReplaceDialog::replaceAll()
{
    SourceView* view = targetView();
    const QString text = findEdit->text();
    if (!view || text.isEmpty())
        return 0;
    remember();
    int count = 0;
    {
        // The scope closes before any message box opens.
        BusyScope busy;
        if (selectionOnlyCheck->isChecked()) {
            const Selection s = view->selection();
            count = view->replaceAll(text, replaceEdit->text(), s.startColumn, s.startLine, s.endColumn, s.endLine,
                                     matchCaseCheck->isChecked(), wholeWordCheck->isChecked());
        } else {
            // The range 0, 0 to -1, -1 stands for the whole document.
            count = view->replaceAll(text, replaceEdit->text(), 0, 0, -1, -1, matchCaseCheck->isChecked(),
                                     wholeWordCheck->isChecked());
        }
    }
    // With no match, the change marker is left alone and 0 is returned.
    if (count == 0) {
        notFound(text);
        return 0;
    }
    markViewChanged(view);
    // Example: three replacements read "3 occurrences replaced."; exactly one gives the singular
    // wording.
    DialogSeam::message(count == 1 ? QStringLiteral("1 occurrence replaced.")
                                   : QString::number(count) + QStringLiteral(" occurrences replaced."),
                        MsgButtons::Ok, MsgIcon::Information, QString(), this);
    return count;
}

namespace {

// One dialog for both modes, owned by the main window; it answers to
// whichever document is active when a button is pressed.
QPointer<FindReplaceDialog>& dialog()
{
    static QPointer<FindReplaceDialog> instance;
    return instance;
}

} // namespace

FindReplaceDialog* findReplaceDialog()
{
    return dialog();
}

void showFindReplaceDialog(FindReplaceDialog::Mode mode)
{
    DocumentWindow* w = activeDocument();
    if (!w)
        return;
    QPointer<FindReplaceDialog>& d = dialog();
    if (!d) {
        // Falls back to the active document's top-level window when the host has no main window,
        // as with the do-nothing host.
        QWidget* owner = editorHost().mainWindow();
        d = new FindReplaceDialog(activeEditor, owner ? owner : w->window());
    }
    d->prepare(mode);
    d->show();
    d->raise();
    d->activateWindow();
    d->findEdit->setFocus();
}

} // namespace tw
