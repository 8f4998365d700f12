/*
 * Lists the files of one folder as tickable items and renames the ticked ones to all-lower or
 * all-upper case, showing progress and collecting failures. The dialog keeps its folder in
 * m_folder, ending in a slash. rescan() rebuilds the list, and refresh, changeFolder and
 * convertCase each end in it, so ticks never survive them. convertCase counts the ticked items
 * first, then walks them: files open in the editor are skipped, and the rest go through
 * renameInFolder. renameInFolder renames only with no-replace calls and steps through a random
 * temporary name when the volume ignores letter case. filesRenamed is emitted once per run, when
 * at least one name changed.
 */
#include "tools/FileNameCase.h"

#include "editor/DocumentWindow.h"
#include "editor/EditorHost.h"
#include "model/FileTypeList.h"
#include "platform/DesignedSize.h"
#include "platform/DialogFrame.h"
#include "platform/DialogSeam.h"
#include "platform/PathUtils.h"
#include "platform/SystemErrorText.h"
#include "tools/DialogButtons.h"
#include "tools/FolderPicker.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace tw {

namespace {

constexpr int kHelpPage = 200;
const QString kIdleCaption = QStringLiteral("Select files to change case");

bool sameFile(const struct stat& a, const struct stat& b)
{
    // Same device and inode means both paths reach one file, as "A.TXT" and "a.txt" do on a volume
    // that ignores case.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// rename without replacing: -1 with errno EEXIST when `to` is taken. A file
// system that cannot promise that atomically is asked first.
int renameNoReplace(const QByteArray& from, const QByteArray& to)
{
    // RENAME_NOREPLACE makes the call fail with EEXIST instead of overwriting an existing `to`.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // These errors mean the call or flag is unsupported, so the fallback runs; any other error,
    // EEXIST included, goes back to the caller in errno.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return -1;
    struct stat taken {};
    // lstat rather than stat, so a dangling symbolic link at `to` still counts as taken.
    if (::lstat(to.constData(), &taken) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.constData(), to.constData());
}

QString areYouSure(const QString& text)
{
    return text + QStringLiteral("\r\n\r\nAre your sure ?");
}

} // namespace

QStringList folderFileNames(const QString& folder)
{
    // An empty folder gives no names, instead of letting QDir fall back to the current directory.
    if (folder.isEmpty())
        return {};
    // Directories are left out; names are sorted ignoring letter case.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
}

int progressPercent(int n, int count)
{
    // A zero or negative count answers 0 instead of dividing by zero.
    if (count <= 0)
        return 0;
    // Computed in long long, so 100 * n cannot overflow int.
    const long long scaled = 100LL * n;
    long long whole = scaled / count;
    const long long rest = scaled % count;
    // Rounds half to even. For 1 of 8, 100 / 8 is 12 rest 4; 2 * 4 equals 8 and 12 is even, so the
    // answer stays 12. For 3 of 8, 300 / 8 is 37 rest 4, a tie with 37 odd, so the answer is 38.
    // For 2 of 3, 200 / 3 is 66 rest 2; 4 > 3, so the answer is 67.
    if (2 * rest > count || (2 * rest == count && whole % 2 != 0))
        ++whole;
    return int(whole);
}

QString renameInFolder(const QString& folder, const QString& from, const QString& to)
{
    // Equal names count as success with nothing done; convertCase relies on this for names already
    // in the target case.
    if (from == to)
        return {};
    const QString base = addslash(folder);
    // encodeName turns each path into the file system's 8-bit encoding for the POSIX calls.
    const QByteArray oldPath = QFile::encodeName(base + from);
    const QByteArray newPath = QFile::encodeName(base + to);
    struct stat source {};
    // lstat on the source first, so a missing file reports its own error and the source's device
    // and inode are kept for the comparison below; a link is looked at itself, not its target.
    if (::lstat(oldPath.constData(), &source) != 0)
        return systemErrorText(errno);
    if (renameNoReplace(oldPath, newPath) == 0)
        return {};
    // Only EEXIST can lead to the case-insensitive path; every other error is final.
    if (errno != EEXIST)
        return systemErrorText(errno);
    struct stat target {};
    // When the existing target is a different file, or cannot be examined, nothing is changed.
    if (::lstat(newPath.constData(), &target) != 0 || !sameFile(source, target))
        return QStringLiteral("a file named `%1` is there already").arg(to);

    // The new name finds the file itself: a volume that ignores letter case.
    // Step aside to a free temporary name, then to the new name.
    QByteArray aside;
    // Tries up to 100 random names; EEXIST means a name is taken and another is tried, while any
    // other error returns with the file still under its old name.
    for (int attempt = 0; attempt < 100 && aside.isEmpty(); ++attempt) {
        // A 32-bit random number in 8 zero-padded hex digits, e.g. ".tw-case-0000beef.tmp", placed
        // in the same folder.
        const QByteArray candidate =
            QFile::encodeName(base + QStringLiteral(".tw-case-%1.tmp").arg(QRandomGenerator::global()->generate(), 8,
                                                                            16, QLatin1Char('0')));
        if (renameNoReplace(oldPath, candidate) == 0)
            aside = candidate;
        else if (errno != EEXIST)
            return systemErrorText(errno);
    }
    // After 100 collisions the file is still under its old name.
    if (aside.isEmpty())
        return systemErrorText(EEXIST);
    if (renameNoReplace(aside, newPath) == 0)
        return {};
    // Saved because the next rename overwrites errno.
    const int error = errno;
    // Moving back succeeded, so the file has its old name again; EEXIST here means a different
    // file took the new name in the meantime.
    if (renameNoReplace(aside, oldPath) == 0)
        return error == EEXIST ? QStringLiteral("a file named `%1` is there already").arg(to) : systemErrorText(error);
    // Both moves failed: the reason is reported together with the temporary name, relative to the
    // folder, that the file now has.
    return QStringLiteral("%1; the file is kept as `%2`").arg(systemErrorText(error), QFile::decodeName(aside).mid(base.size()));
}

FileNameCaseDialog::FileNameCaseDialog(QWidget* parent)
    : QDialog(parent, dialogFrameFlags(DialogBorder::Fixed))
{
    setObjectName(QStringLiteral("frmFileNameCase"));
    setWindowTitle(QStringLiteral("Change Filename Case"));
    setModal(true);

    lblPath = new QLabel(this);
    lblPath->setObjectName(QStringLiteral("lblPath"));
    lblPath->setTextFormat(Qt::PlainText);
    lblPath->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblPath->setCursor(Qt::PointingHandCursor);
    // The filter turns a left click on the path into Change Folder; see eventFilter.
    lblPath->installEventFilter(this);

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setUniformItemSizes(true);

    cmdChangeFolder = dialogButton(QStringLiteral("&Change Folder"), QStringLiteral("cmdChangeFolder"), this);
    cmdRefresh = dialogButton(QStringLiteral("&Refresh"), QStringLiteral("cmdRefresh"), this);
    cmdAll = dialogButton(QStringLiteral("&Select All"), QStringLiteral("cmdAll"), this);
    cmdNone = dialogButton(QStringLiteral("Select &None"), QStringLiteral("cmdNone"), this);
    Frame1 = new QGroupBox(QStringLiteral("Change Case to"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Option1 = new QRadioButton(QStringLiteral("Lowercase"), Frame1);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option1->setChecked(true);
    Option2 = new QRadioButton(QStringLiteral("Uppercase"), Frame1);
    Option2->setObjectName(QStringLiteral("Option2"));
    auto* options = new QVBoxLayout(Frame1);
    options->addWidget(Option1);
    options->addWidget(Option2);
    Command = dialogButton(QStringLiteral("&Convert Case"), QStringLiteral("Command"), this);

    flood = new QProgressBar(this);
    flood->setObjectName(QStringLiteral("flood"));
    // Matches progressPercent's 0-100 range.
    flood->setRange(0, 100);
    flood->setTextVisible(true);
    flood->setAlignment(Qt::AlignCenter);

    cmdHelp = helpButton(kHelpPage, QStringLiteral("cmdHelp"), this);
    cmdClose = dialogButton(QStringLiteral("&Close"), QStringLiteral("cmdClose"), this);
    // Close is the only default button, so Enter presses it; every other button was built not to
    // take Enter.
    cmdClose->setDefault(true);

    auto* side = new QVBoxLayout;
    side->addWidget(cmdChangeFolder);
    side->addWidget(cmdRefresh);
    side->addWidget(cmdAll);
    side->addWidget(cmdNone);
    side->addWidget(Frame1);
    side->addWidget(Command);
    side->addStretch(1);
    auto* middle = new QHBoxLayout;
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(List1, 1);
    listColumn->addWidget(flood);
    middle->addLayout(listColumn, 1);
    middle->addLayout(side);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cmdHelp);
    bottom->addStretch(1);
    bottom->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblPath);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);

    connect(cmdChangeFolder, &QPushButton::clicked, this, &FileNameCaseDialog::changeFolder);
    connect(cmdRefresh, &QPushButton::clicked, this, &FileNameCaseDialog::refresh);
    connect(cmdAll, &QPushButton::clicked, this, [this] { tickAll(true); });
    connect(cmdNone, &QPushButton::clicked, this, [this] { tickAll(false); });
    connect(Command, &QPushButton::clicked, this, &FileNameCaseDialog::convertCase);
    connect(cmdHelp, &QPushButton::clicked, this, [] { editorHost().openHelpContext(kHelpPage); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);

    // The trailing slash matters because file names are appended directly to m_folder later.
    m_folder = addslash(workFolders().htmlFolder);
    lblPath->setText(m_folder);
    rescan();
    setFlood(0, kIdleCaption);
    fixDesignedSize(this, 7200, 5400);
}

void FileNameCaseDialog::rescan()
{
    const QStringList names = folderFileNames(m_folder);
    lblPath->setText(m_folder);
    // Painting is held off while the list is cleared and refilled, instead of repainting after
    // each item.
    List1->setUpdatesEnabled(false);
    List1->clear();
    for (const QString& name : names) {
        auto* item = new QListWidgetItem(name);
        // Files are chosen by their tick boxes, not by the selection; every item starts unticked.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        List1->addItem(item);
    }
    List1->setUpdatesEnabled(true);
}

int FileNameCaseDialog::tickedCount() const
{
    int ticked = 0;
    for (int i = 0; i < List1->count(); ++i)
        ticked += List1->item(i)->checkState() == Qt::Checked ? 1 : 0;
    return ticked;
}

void FileNameCaseDialog::tickAll(bool on)
{
    List1->setUpdatesEnabled(false);
    for (int i = 0; i < List1->count(); ++i)
        List1->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    List1->setUpdatesEnabled(true);
}

void FileNameCaseDialog::setFlood(int percent, const QString& caption)
{
    flood->setFormat(caption);
    flood->setValue(percent);
    // An immediate repaint is needed because convertCase loops without returning to the event
    // loop, where a queued update would wait until the end.
    flood->repaint();
}

void FileNameCaseDialog::refresh()
{
    // Asks only when something is ticked, since rescan drops the ticks; an answer of No leaves the
    // list untouched.
    if (tickedCount() > 0
        && DialogSeam::message(areYouSure(QStringLiteral("You will de-select selected items")), MsgButtons::YesNo,
                               MsgIcon::Question, QStringLiteral("Are you sure ?"), this)
               != MsgYes)
        return;
    rescan();
}

void FileNameCaseDialog::changeFolder()
{
    const QString chosen = browseForFolder(addslash(m_folder), this);
    // kFolderCancel from the picker leaves both the folder and the list unchanged.
    if (chosen == kFolderCancel)
        return;
    m_folder = addslash(chosen);
    rescan();
}

void FileNameCaseDialog::convertCase()
{
    // The count taken before the loop is the denominator; n counts only ticked items, so the last
    // one reaches 100.
    const int count = tickedCount();
    if (count == 0) {
        DialogSeam::message(QStringLiteral("You have not selected any files!"), MsgButtons::Ok, MsgIcon::None,
                            QString(), this);
        return;
    }
    // Option2 means uppercase; otherwise lowercase, which Option1 has checked from the start.
    const bool upper = Option2->isChecked();
    const QString word = upper ? QStringLiteral("Uppercase") : QStringLiteral("Lowercase");
    if (DialogSeam::message(areYouSure(QStringLiteral("You will change the case of the selected files to '%1'").arg(word)),
                            MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Are you sure ?"), this)
        != MsgYes)
        return;

    setFlood(0, QStringLiteral("0%"));
    QStringList failures;
    int n = 0;
    int renamed = 0;
    for (int i = 0; i < List1->count(); ++i) {
        const QListWidgetItem* item = List1->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        ++n;
        // With three ticked files the bar shows 33, 67, then 100.
        const int percent = progressPercent(n, count);
        setFlood(percent, QStringLiteral("%1%").arg(percent));
        const QString from = item->text();
        // The whole name changes case, extension included.
        const QString to = upper ? from.toUpper() : from.toLower();
        // An open document would lose its file under it: the next save
        // would find it gone and write a second one.
        const QString reason = to != from && findOpenDocument(m_folder + from)
            ? QStringLiteral("it is open in the program; close it first")
            : renameInFolder(m_folder, from, to);
        // Failures collect with both names and the reason; renamed counts only real changes, since
        // equal names also answer "".
        if (!reason.isEmpty())
            failures << QStringLiteral("`%1` to `%2`: %3").arg(from, to, reason);
        else if (to != from)
            ++renamed;
    }
    // The bar returns to its idle caption, and the rescan shows the new names with every tick
    // cleared.
    setFlood(0, kIdleCaption);
    rescan();
    if (renamed > 0)
        emit filesRenamed(m_folder);
    if (!failures.isEmpty())
        DialogSeam::message(QStringLiteral("These files were not renamed:\r\n\r\n") + failures.join(QStringLiteral("\r\n")),
                            MsgButtons::Ok, MsgIcon::Warning, QString(), this);
}

bool FileNameCaseDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A left-button release on the path label opens the folder picker; returning true keeps the
    // label from handling it too.
    if (watched == lblPath && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        changeFolder();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FileNameCaseDialog::keyPressEvent(QKeyEvent* event)
{
    // Only "&Close" ends the tool (Enter presses it); Escape does nothing.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void showFileNameCase(QWidget* owner, std::function<void(const QString& folder)> renamed)
{
    // Falls back to the editor's main window when no owner is given.
    FileNameCaseDialog dialog(owner ? owner : editorHost().mainWindow());
    if (renamed)
        QObject::connect(&dialog, &FileNameCaseDialog::filesRenamed, &dialog, renamed);
    DialogSeam::exec(&dialog);
}

} // namespace tw
