#include "tools/FolderPicker.h"

#include "editor/EditorHost.h"
#include "platform/AppPaths.h"
#include "platform/DesignedSize.h"
#include "platform/DialogFrame.h"
#include "platform/DialogSeam.h"
#include "platform/PathUtils.h"
#include "tools/DialogButtons.h"

#include <QComboBox>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStorageInfo>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace tw {

namespace {

constexpr int kHelpPage = 195;
// The platform's "path/file access error": a volume that is there but may
// not be read.
constexpr int kPathAccessError = 75;
// A folder list line's depth below the volume's root.
constexpr int kDepthRole = Qt::UserRole + 1;

// Each line of the folder list indented by its depth. The indent is drawn,
// not spaces in the line's text, so that typed letters find a folder by its
// name, as in any list.
class FolderDepthDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem indented = option;
        indented.rect.setLeft(option.rect.left() + indent(option, index));
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(indent(option, index), 0);
    }

private:
    // Two spaces a level.
    static int indent(const QStyleOptionViewItem& option, const QModelIndex& index)
    {
        return index.data(kDepthRole).toInt() * option.fontMetrics.horizontalAdvance(QStringLiteral("  "));
    }
};

bool isPseudoFileSystem(const QStorageInfo& volume)
{
    static const QList<QByteArray> types = {
        "proc",     "sysfs",     "devtmpfs", "devpts",  "cgroup",     "cgroup2",     "securityfs", "debugfs",
        "tracefs",  "pstore",    "bpf",      "mqueue",  "hugetlbfs",  "configfs",    "fusectl",    "autofs",
        "binfmt_misc", "rpc_pipefs", "nsfs", "efivarfs", "selinuxfs", "fuse.gvfsd-fuse", "fuse.portal"};
    if (types.contains(volume.fileSystemType()))
        return true;
    // System folders mounted on their own hold nothing a user picks.
    const QString root = volume.rootPath();
    for (const char* system : {"/proc", "/sys", "/dev", "/run"}) {
        const QString prefix = QString::fromLatin1(system);
        if (root == prefix || root.startsWith(prefix + QLatin1Char('/')))
            return !root.startsWith(QLatin1String("/run/media/"));
    }
    return false;
}

QString withoutTrailingSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace

QStringList pickerVolumes()
{
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || isPseudoFileSystem(volume))
            continue;
        if (!roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    }
    if (!roots.contains(QStringLiteral("/")))
        roots << QStringLiteral("/");
    roots.sort();
    return roots;
}

QString volumeOf(const QString& path, const QStringList& volumes)
{
    QString best = QStringLiteral("/");
    for (const QString& root : volumes) {
        const bool holds = path == root || path.startsWith(addslash(root));
        if (holds && root.size() > best.size())
            best = root;
    }
    return best;
}

QString startingFolder(const QString& folder)
{
    QString path = withoutTrailingSlash(folder);
    if (QDir::isAbsolutePath(path)) {
        path = QDir::cleanPath(path);
        while (!path.isEmpty()) {
            if (QFileInfo(path).isDir())
                return path;
            if (path == QLatin1String("/"))
                break;
            path = QFileInfo(path).absolutePath();
        }
    }
    return withoutTrailingSlash(AppPaths::homePath());
}

FolderPickerDialog::FolderPickerDialog(const QString& start, QWidget* parent)
    : QDialog(parent, dialogFrameFlags(DialogBorder::Fixed))
    // The title-bar close box chooses nothing, like "&Close".
    , m_strReturn(kFolderCancel)
{
    setObjectName(QStringLiteral("frmBrowserFolder"));
    setWindowTitle(QStringLiteral("Browse for Folder"));
    setModal(true);

    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    const QFileIconProvider icons;
    for (const QString& root : pickerVolumes())
        Drive1->addItem(icons.icon(QFileIconProvider::Drive), root, root);

    Dir1 = new QListWidget(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setUniformItemSizes(true);
    Dir1->setItemDelegate(new FolderDepthDelegate(Dir1));

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    QPalette yellow = Text1->palette();
    yellow.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xC0));
    yellow.setColor(QPalette::Text, Qt::black);
    Text1->setPalette(yellow);

    cmdHelp = dialogButton(helpCaption(kHelpPage), QStringLiteral("cmdHelp"), this);
    cmdOK = dialogButton(QStringLiteral("&OK"), QStringLiteral("cmdOK"), this);
    cmdOK->setDefault(true);
    cmdClose = dialogButton(QStringLiteral("&Close"), QStringLiteral("cmdClose"), this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdHelp);
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Drive1);
    layout->addWidget(Dir1, 1);
    layout->addWidget(Text1);
    layout->addLayout(buttons);

    connect(Drive1, &QComboBox::activated, this, &FolderPickerDialog::driveChanged);
    connect(Dir1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { openFolder(item->data(Qt::UserRole).toString()); });
    // The path box follows the highlighted folder, and OK takes it.
    connect(Dir1, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item)
            Text1->setText(addslash(item->data(Qt::UserRole).toString()));
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        const QListWidgetItem* highlighted = Dir1->currentItem();
        m_strReturn = addslash(highlighted ? highlighted->data(Qt::UserRole).toString() : m_folder);
        accept();
    });
    connect(cmdClose, &QPushButton::clicked, this, [this] {
        m_strReturn = kFolderCancel;
        reject();
    });
    connect(cmdHelp, &QPushButton::clicked, this, [] { editorHost().openHelpContext(kHelpPage); });

    // A start folder that has gone starts at its nearest existing parent.
    openFolder(startingFolder(start));
    fixDesignedSize(this, 4800, 5400);
    // Keys go to the folder list first: typed letters move to a folder.
    Dir1->setFocus();
}

void FolderPickerDialog::selectDrive(const QString& root)
{
    m_drive = root;
    const int index = Drive1->findData(root);
    if (index >= 0)
        Drive1->setCurrentIndex(index);
}

void FolderPickerDialog::chooseDrive(const QString& root)
{
    int index = Drive1->findData(root);
    if (index < 0) {
        Drive1->addItem(root, root);
        index = Drive1->count() - 1;
    }
    Drive1->setCurrentIndex(index);
    driveChanged(index);
}

void FolderPickerDialog::driveChanged(int index)
{
    const QString root = Drive1->itemData(index).toString();
    if (root == m_drive)
        return;
    const QStorageInfo volume(root);
    const QFileInfo info(root);
    if (!volume.isValid() || !volume.isReady() || !info.isDir()) {
        DialogSeam::message(QStringLiteral("Device not ready!"), MsgButtons::Ok, MsgIcon::None, QString(), this);
        // Both lists go back to the home folder.
        openFolder(withoutTrailingSlash(AppPaths::homePath()));
        return;
    }
    if (!info.isReadable() || !info.isExecutable()) {
        DialogSeam::message(QStringLiteral("Change Folder Error : %1").arg(kPathAccessError), MsgButtons::Ok,
                            MsgIcon::None, QString(), this);
        selectDrive(m_drive);
        return;
    }
    openFolder(volume.rootPath());
}

void FolderPickerDialog::openFolder(const QString& path)
{
    m_folder = startingFolder(path);
    selectDrive(volumeOf(m_folder, pickerVolumes()));
    fillFolders();
    Text1->setText(addslash(m_folder));
}

void FolderPickerDialog::fillFolders()
{
    Dir1->setUpdatesEnabled(false);
    Dir1->clear();
    const QFileIconProvider icons;
    const QIcon folderIcon = icons.icon(QFileIconProvider::Folder);
    // The open folders from the volume's root down, then the folder's own.
    QStringList chain;
    for (QString p = m_folder;; p = QFileInfo(p).absolutePath()) {
        chain.prepend(p);
        if (p == m_drive || p == QLatin1String("/"))
            break;
    }
    int depth = 0;
    for (const QString& p : chain) {
        const QString name = p == chain.first() ? p : QFileInfo(p).fileName();
        auto* item = new QListWidgetItem(folderIcon, name, Dir1);
        item->setData(Qt::UserRole, p);
        item->setData(kDepthRole, depth);
        ++depth;
    }
    Dir1->setCurrentRow(Dir1->count() - 1);
    const QStringList children =
        QDir(m_folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& child : children) {
        auto* item = new QListWidgetItem(folderIcon, child, Dir1);
        item->setData(Qt::UserRole, addslash(m_folder) + child);
        item->setData(kDepthRole, depth);
    }
    Dir1->setUpdatesEnabled(true);
}

void FolderPickerDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
}

void FolderPickerDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape closes nothing: only the two buttons end a choice.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QString browseForFolder(const QString& start, QWidget* owner)
{
    FolderPickerDialog dialog(start, owner);
    DialogSeam::exec(&dialog);
    return dialog.strReturn();
}

} // namespace tw
