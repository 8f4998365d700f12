/*
 * Edits one entry of the file-type list, "description|patterns", in a fixed-size window. The
 * constructor splits the entry at its first "|" into two boxes. ok() checks them with
 * fileTypeEntryProblem, drops one trailing ";", and joins them back with "|" into m_strReturn,
 * which otherwise keeps kFileTypeCancel. editFileType runs the window modally and answers that
 * value; Escape is swallowed, so only the buttons and the close box end it.
 */
#include "tools/FileTypeDialog.h"

#include "editor/EditorHost.h"
#include "platform/DialogFrame.h"
#include "platform/DialogSeam.h"
#include "tools/DialogButtons.h"

#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

namespace tw {

namespace {

constexpr int kHelpPage = 300;

bool holdsBarOrControl(const QString& text)
{
    // Each UTF-16 unit is tested: "|", the controls below 0x20, DEL (0x7F) and the controls
    // 0x80-0x9F, so a pasted tab (0x09) is refused too.
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'|' || u < 0x20 || (u >= 0x7F && u <= 0x9F))
            return true;
    }
    return false;
}

QLabel* boldLabel(const QString& text, const QString& name, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    // Plain text, so the caption is never read as rich text.
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QLineEdit* box(const QString& name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    // Entries are not limited to QLineEdit's 32767 characters.
    e->setMaxLength(std::numeric_limits<int>::max());
    return e;
}

} // namespace

QString fileTypeEntryProblem(const QString& description, const QString& extensions)
{
    // The description is checked first, so when both are bad only its message appears.
    if (description.isEmpty() || holdsBarOrControl(description))
        return QStringLiteral("You must enter a Description (Without a Pipe '|')");
    if (extensions.isEmpty() || holdsBarOrControl(extensions))
        return QStringLiteral("You must enter a File Type (Without a Pipe '|')");
    return {};
}

FileTypeDialog::FileTypeDialog(const QString& entry, QWidget* parent)
    : QDialog(parent, dialogFrameFlags(DialogBorder::Fixed))
    , m_strReturn(kFileTypeCancel)
{
    setObjectName(QStringLiteral("frmFileType"));
    setWindowTitle(QStringLiteral("File Type"));
    setModal(true);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    lblDescription = boldLabel(QStringLiteral("File Type Description :"), QStringLiteral("lblDescription"), Frame1);
    txtFileTypeDesctipion = box(QStringLiteral("txtFileTypeDesctipion"), Frame1);
    lblExtentions = boldLabel(QStringLiteral("File Type Extentions :"), QStringLiteral("lblExtentions"), Frame1);
    lblHint = new QLabel(QStringLiteral("i.e. ' *.htm ' or ' *.html;*.htm '"), Frame1);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setTextFormat(Qt::PlainText);
    txtExtentions = box(QStringLiteral("txtExtentions"), Frame1);
    lblDescription->setBuddy(txtFileTypeDesctipion);
    lblExtentions->setBuddy(txtExtentions);

    auto* frame = new QVBoxLayout(Frame1);
    frame->addWidget(lblDescription);
    frame->addWidget(txtFileTypeDesctipion);
    frame->addSpacing(6);
    auto* extensionsHeading = new QHBoxLayout;
    extensionsHeading->addWidget(lblExtentions);
    extensionsHeading->addWidget(lblHint, 1);
    frame->addLayout(extensionsHeading);
    frame->addWidget(txtExtentions);

    cmdHelp = helpButton(kHelpPage, QStringLiteral("cmdHelp"), this);
    cmdHelp->setToolTip(QStringLiteral("Show help"));
    cmdOK = dialogButton(QStringLiteral("&OK"), QStringLiteral("cmdOK"), this);
    cmdOK->setToolTip(QStringLiteral("Click this when finished"));
    cmdOK->setDefault(true);
    cmdCancel = dialogButton(QStringLiteral("&Cancel"), QStringLiteral("cmdCancel"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(buttonRow(cmdHelp, {cmdOK, cmdCancel}));

    connect(cmdOK, &QPushButton::clicked, this, &FileTypeDialog::ok);
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        m_strReturn = kFileTypeCancel;
        reject();
    });
    connect(cmdHelp, &QPushButton::clicked, this, [] { editorHost().openHelpContext(kHelpPage); });

    // An empty entry leaves both boxes empty, for a new entry.
    if (!entry.isEmpty()) {
        // An entry without "|" is all patterns, as the list reads it.
        const qsizetype bar = entry.indexOf(QLatin1Char('|'));
        // "HTML|*.htm;*.html" gives "HTML" and "*.htm;*.html"; "*.txt" gives an empty description.
        // Any later "|" stays in the patterns, where fileTypeEntryProblem refuses it.
        txtFileTypeDesctipion->setText(bar < 0 ? QString() : entry.left(bar));
        txtExtentions->setText(bar < 0 ? entry : entry.mid(bar + 1));
    }
    txtFileTypeDesctipion->setCursorPosition(int(txtFileTypeDesctipion->text().size()));
    // At least 420 wide, as tall as the content needs, then fixed at that size.
    resize(sizeHint().expandedTo(QSize(420, 0)));
    setFixedSize(size());
}

void FileTypeDialog::ok()
{
    const QString description = txtFileTypeDesctipion->text();
    QString extensions = txtExtentions->text();
    const QString problem = fileTypeEntryProblem(description, extensions);
    // On a problem the message shows and the window stays open with the boxes as typed.
    if (!problem.isEmpty()) {
        DialogSeam::message(problem, MsgButtons::Ok, MsgIcon::None, QString(), this);
        return;
    }
    // Only one ";" is dropped: "*.htm;" becomes "*.htm", while "*.htm;;" becomes "*.htm;". The box
    // is updated to match.
    if (extensions.endsWith(QLatin1Char(';'))) {
        extensions.chop(1);
        txtExtentions->setText(extensions);
    }
    m_strReturn = description + QLatin1Char('|') + extensions;
    accept();
}

void FileTypeDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape does not close the window: only its buttons and the close box do.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FileTypeDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs after the base class on each show, so the caret lands at the end of the description box
    // and focus starts there.
    txtFileTypeDesctipion->setCursorPosition(int(txtFileTypeDesctipion->text().size()));
    txtFileTypeDesctipion->setFocus();
}

QString editFileType(const QString& entry, QWidget* owner)
{
    FileTypeDialog dialog(entry, owner);
    // The window lives on the stack, so strReturn() is read after the modal run has ended.
    DialogSeam::exec(&dialog);
    return dialog.strReturn();
}

} // namespace tw
