/*
 * Provides the side bar: a tab widget with the open documents, the HTML files of a folder, and the
 * picture files of a folder with a scaled preview and the picture's size. Actions that depend on
 * the rest of the program go through the optional callbacks in sideBarServices(), and each one has
 * a fallback when it is not set. Both file lists can be dragged out; the drag carries a link tag
 * or an image tag built from the folder and the file name. The picture tag uses the size that
 * previewFor recorded, so pictureTagText refreshes the preview first when it names another file. A
 * folder is checked before it is adopted, and then saved in the work folders and the settings.
 */
#include "tools/SideBar.h"

#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/EditorHost.h"
#include "model/FileTypeList.h"
#include "model/ProgramFacts.h"
#include "model/RunState.h"
#include "model/TagCase.h"
#include "platform/DialogSeam.h"
#include "platform/PathUtils.h"
#include "platform/RegularFile.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"
#include "tools/FolderPicker.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace tw {

namespace {

// A picture that would need more than this to decode is not previewed.
constexpr int kPreviewAllocationMiB = 128;
// A picture file larger than its decoded pixels could be is no picture to preview.
constexpr qint64 kPreviewFileBytes = qint64(kPreviewAllocationMiB) * 1024 * 1024;

// The only live side bar, set by the constructor. QPointer becomes null when that bar is
// destroyed, so instance() then returns null.
QPointer<SideBar>& current()
{
    // A function-local static, created on the first call.
    static QPointer<SideBar> bar;
    return bar;
}

// These buttons never take focus or act as default, so clicking them leaves the keyboard with the
// document.
QPushButton* button(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Plain text, so a file name containing "<" is not read as rich text.
QLabel* label(const QString& text, const char* name, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    return l;
}

// The list's own colours whatever the theme: dark text on its light ground.
void paintList(QListWidget* list, const QColor& ground)
{
    // The list gets a fixed background colour and black text, so the names stay readable under any
    // theme.
    QPalette p = list->palette();
    p.setColor(QPalette::Base, ground);
    p.setColor(QPalette::Text, Qt::black);
    list->setPalette(p);
}

// Above a file list: why its folder shows no files. Never wider than the
// bar, whatever the folder's name.
QLabel* folderNotice(const char* name, QWidget* parent)
{
    // The ignored horizontal size policy stops a long folder name from widening the bar, and word
    // wrap lets the text run onto more lines instead.
    QLabel* notice = label(QString(), name, parent);
    notice->setWordWrap(true);
    notice->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    notice->hide();
    return notice;
}

// Both file lists can only be dragged out. Each has its own background colour, and dragData
// supplies what a drag carries.
SideBarFileList* fileList(const char* name, const QColor& ground, QWidget* parent)
{
    auto* list = new SideBarFileList(parent);
    list->setObjectName(QLatin1String(name));
    list->setUniformItemSizes(true);
    list->setDragEnabled(true);
    list->setDragDropMode(QAbstractItemView::DragOnly);
    list->setDefaultDropAction(Qt::MoveAction);
    paintList(list, ground);
    return list;
}

// An empty folder stays empty instead of becoming a bare separator.
QString folderWithSlash(const QString& folder)
{
    return folder.isEmpty() ? QString() : addslash(folder);
}

// The folder must exist as a directory, be readable and be executable; the last check is what lets
// its entries be searched on Unix.
bool readableFolder(const QString& folder)
{
    const QFileInfo info(folder);
    return !folder.isEmpty() && info.isDir() && info.isReadable() && info.isExecutable();
}

// Without a pathToLink service, the link is the path itself.
QString linkFor(const QString& path)
{
    const SideBarServices& services = sideBarServices();
    return services.pathToLink ? services.pathToLink(path) : path;
}

bool includeHeightAndWidth()
{
    // Read at each use: the options dialog may have changed it.
    return Settings::toBool(Settings::get(programFacts().strREGENTRY, keys::secSettings, keys::includeHeightAndWidth),
                            true);
}

void focusActiveDocument()
{
    // No active document means nothing is focused.
    if (DocumentWindow* window = activeDocument())
        window->focusDocument();
}

} // namespace

// One shared set of callbacks. Every user checks that a callback is set before calling it.
SideBarServices& sideBarServices()
{
    static SideBarServices services;
    return services;
}

// Splits the patterns on ";" and trims each one, dropping empty pieces. For example, "*.htm;
// *.html;;" gives "*.htm" and "*.html". An empty folder or no usable pattern gives an empty list.
QStringList matchingFiles(const QString& folder, const QString& patterns)
{
    if (folder.isEmpty())
        return {};
    QStringList filters;
    for (const QString& p : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = p.trimmed();
        if (!trimmed.isEmpty())
            filters << trimmed;
    }
    if (filters.isEmpty())
        return {};
    // Without QDir::CaseSensitive the patterns ignore letter case; without
    // QDir::Hidden dot-files stay out.
    QDir dir(folder);
    // Only files are listed, sorted by name without regard to case.
    return dir.entryList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

// Fits a picture into a square with its proportions kept, centred. Only the longer side is scaled
// down, and pictures smaller than the square are not enlarged. With a square of 100, a 400 by 200
// picture becomes 100 by 50 at (0, 25), and a 40 by 30 picture stays as it is at (30, 35).
QRect previewPlacement(QSize natural, int square)
{
    double w = natural.width();
    double h = natural.height();
    // A picture with no size has no placement, and an empty QRect is returned.
    if (w <= 0 || h <= 0)
        return {};
    // A square picture takes this branch, so its two sides scale together.
    if (w >= h && w > square) {
        h = h * square / w;
        w = square;
    } else if (h > w && h > square) {
        w = w * square / h;
        h = square;
    }
    // Each side is rounded and kept at least one pixel. For example, 1000 by 1 in a square of 100
    // would round its height to 0 and is given 1.
    const int width = std::max(1, int(std::lround(w)));
    const int height = std::max(1, int(std::lround(h)));
    return QRect((square - width) / 2, (square - height) / 2, width, height);
}

// Reads the picture from the file, decoded straight at its on-screen size. Any failure returns the
// empty preview, whose image is null and whose natural size is invalid.
PicturePreview readPicturePreview(const QString& path, qreal scale)
{
    PicturePreview preview;
    // Files larger than kPreviewFileBytes (128 MiB) or that RegularFile::open refuses are not
    // read.
    const OpenedFile opened = RegularFile::open(path, kPreviewFileBytes);
    if (!opened)
        return preview;
    QImageReader reader(opened.file.get());
    reader.setAllocationLimit(kPreviewAllocationMiB);
    // size() comes from the picture's header, before any pixels are decoded.
    const QSize natural = reader.size();
    if (!natural.isValid() || natural.isEmpty())
        return preview;
    const QRect placed = previewPlacement(natural);
    // The placed size is multiplied by the screen scale and capped at the natural size, so no
    // picture is enlarged. For example, placed 100 by 50 at scale 2 with a natural size of 400 by
    // 200 gives 200 by 100.
    const QSize shown = (QSizeF(placed.size()) * scale).toSize().boundedTo(natural);
    reader.setScaledSize(shown);
    QImage image = reader.read();
    if (image.isNull())
        return preview;
    preview.natural = natural;
    preview.placed = placed;
    // The device pixel ratio makes the image paint at the placed size in logical pixels.
    image.setDevicePixelRatio(scale);
    preview.image = std::move(image);
    return preview;
}

// No item or no dragText callback means no drag. Otherwise the drag carries the callback's text as
// plain text.
QMimeData* SideBarFileList::dragData(QListWidgetItem* item) const
{
    if (!item || !dragText)
        return nullptr;
    auto* data = new QMimeData;
    data->setText(dragText(item));
    return data;
}

// The offered actions are ignored, and every drag is offered and done as a move, carrying
// dragData's text.
void SideBarFileList::startDrag(Qt::DropActions)
{
    QMimeData* data = dragData(currentItem());
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // Only the picture list sets dragPixmap. A null preview is not shown as the drag picture.
    if (dragPixmap) {
        const QPixmap pixmap = dragPixmap();
        if (!pixmap.isNull())
            drag->setPixmap(pixmap);
    }
    drag->exec(Qt::MoveAction, Qt::MoveAction);
}

SideBar::SideBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmSideBar"));
    // Makes this bar the one instance() returns.
    current() = this;

    sidebar = new QWidget(this);
    sidebar->setObjectName(QStringLiteral("sidebar"));
    // The bar's own background colour; it shows around the tabs through the 2-pixel margin.
    sidebar->setAutoFillBackground(true);
    QPalette teal = sidebar->palette();
    teal.setColor(QPalette::Window, QColor(0x00, 0x80, 0x80));
    sidebar->setPalette(teal);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(sidebar);

    side = new QTabWidget(sidebar);
    side->setObjectName(QStringLiteral("side"));
    side->setDocumentMode(true);
    auto* inner = new QVBoxLayout(sidebar);
    inner->setContentsMargins(2, 2, 2, 2);
    inner->addWidget(side);

    // "&Open": the open documents.
    auto* openPage = new QWidget;
    lstOpenFiles = new QListWidget(openPage);
    lstOpenFiles->setObjectName(QStringLiteral("lstOpenFiles"));
    // The menu appears on right-click at the pointer, through the customContextMenuRequested
    // handler below.
    lstOpenFiles->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* openLayout = new QVBoxLayout(openPage);
    openLayout->setContentsMargins(0, 0, 0, 0);
    openLayout->addWidget(lstOpenFiles);
    side->addTab(openPage, QStringLiteral("&Open"));

    // "&Load": the HTML files.
    auto* loadPage = new QWidget;
    Command2 = button(QStringLiteral("&Folder"), "Command2", loadPage);
    cmdRefreshLoad = button(QStringLiteral("&Refresh"), "cmdRefreshLoad", loadPage);
    HTMLFile1 = fileList("HTMLFile1", QColor(0xFF, 0xFF, 0xC0), loadPage);
    lblLoadNotice = folderNotice("lblLoadNotice", loadPage);
    auto* loadButtons = new QHBoxLayout;
    loadButtons->addWidget(Command2);
    loadButtons->addWidget(cmdRefreshLoad);
    auto* loadLayout = new QVBoxLayout(loadPage);
    loadLayout->setContentsMargins(2, 2, 2, 2);
    loadLayout->addLayout(loadButtons);
    loadLayout->addWidget(lblLoadNotice);
    loadLayout->addWidget(HTMLFile1, 1);
    side->addTab(loadPage, QStringLiteral("&Load"));

    // "&Pictures": the pictures, a preview square and the picture's details.
    auto* picPage = new QWidget;
    Command1 = button(QStringLiteral("&Folder"), "Command1", picPage);
    cmdPicRefresh = button(QStringLiteral("&Refresh"), "cmdPicRefresh", picPage);
    PicFile1 = fileList("PicFile1", QColor(0xC0, 0xFF, 0xC0), picPage);
    lblPicNotice = folderNotice("lblPicNotice", picPage);
    auto* square = new QFrame(picPage);
    square->setObjectName(QStringLiteral("picturebox"));
    square->setFixedSize(kPreviewSquare, kPreviewSquare);
    previewpic = new QLabel(square);
    previewpic->setObjectName(QStringLiteral("previewpic"));
    previewpic->setGeometry(0, 0, kPreviewSquare, kPreviewSquare);
    previewpic->hide();
    picdetails = new QWidget(picPage);
    picdetails->setObjectName(QStringLiteral("picdetails"));
    picfile = label(QStringLiteral("none"), "picfile", picdetails);
    picwidth = label(QStringLiteral("0"), "picwidth", picdetails);
    picheight = label(QStringLiteral("0"), "picheight", picdetails);
    auto* details = new QGridLayout(picdetails);
    details->setContentsMargins(0, 0, 0, 0);
    details->setVerticalSpacing(0);
    details->addWidget(label(QStringLiteral("File :"), "Label1", picdetails), 0, 0);
    details->addWidget(picfile, 1, 0);
    details->addWidget(label(QStringLiteral("Width :"), "Label2", picdetails), 2, 0);
    details->addWidget(picwidth, 3, 0);
    details->addWidget(label(QStringLiteral("Height :"), "Label3", picdetails), 4, 0);
    details->addWidget(picheight, 5, 0);
    details->setRowStretch(6, 1);
    picdetails->hide();
    auto* picButtons = new QHBoxLayout;
    picButtons->addWidget(Command1);
    picButtons->addWidget(cmdPicRefresh);
    auto* previewRow = new QHBoxLayout;
    previewRow->addWidget(square, 0, Qt::AlignTop);
    previewRow->addWidget(picdetails, 1);
    auto* picLayout = new QVBoxLayout(picPage);
    picLayout->setContentsMargins(2, 2, 2, 2);
    picLayout->addLayout(picButtons);
    picLayout->addWidget(lblPicNotice);
    picLayout->addWidget(PicFile1, 1);
    picLayout->addLayout(previewRow);
    side->addTab(picPage, QStringLiteral("&Pictures"));

    smnudocumebt = new QMenu(QStringLiteral("Document"), this);
    smnudocumebt->setObjectName(QStringLiteral("smnudocumebt"));
    QAction* hide = smnudocumebt->addAction(QStringLiteral("&Hide Open Files Bar"));
    hide->setObjectName(QStringLiteral("smnuHideOpen"));
    QAction* show = smnudocumebt->addAction(QStringLiteral("&Show Open Files Bar"));
    show->setObjectName(QStringLiteral("smnuShowOpen"));
    smnudocumebt->addSeparator();
    QAction* closeCurrent = smnudocumebt->addAction(QStringLiteral("&Close Current Document"));
    closeCurrent->setObjectName(QStringLiteral("smnuCloseCurrent"));
    // Hiding and showing the open files bar go through the editor host as named commands.
    connect(hide, &QAction::triggered, this, [] { editorHost().runCommand(QStringLiteral("DOCSOPENOFF")); });
    connect(show, &QAction::triggered, this, [] { editorHost().runCommand(QStringLiteral("DOCSOPENON")); });
    connect(closeCurrent, &QAction::triggered, this, &SideBar::closeCurrentDocument);

    connect(lstOpenFiles, &QListWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { smnudocumebt->popup(lstOpenFiles->viewport()->mapToGlobal(at)); });
    connect(lstOpenFiles, &QListWidget::currentRowChanged, this, &SideBar::openDocumentRowChanged);
    connect(lstOpenFiles, &QListWidget::itemClicked, this, &SideBar::openDocumentClicked);
    connect(lstOpenFiles, &QListWidget::itemDoubleClicked, this, [] { focusActiveDocument(); });

    connect(Command2, &QPushButton::clicked, this, &SideBar::chooseHtmlFolder);
    connect(cmdRefreshLoad, &QPushButton::clicked, this, [this] {
        refreshHtml();
        refocusEditor();
    });
    // A single click only gives focus back to the editor; a double-click opens the file.
    connect(HTMLFile1, &QListWidget::itemClicked, this, [] { refocusEditor(); });
    connect(HTMLFile1, &QListWidget::itemDoubleClicked, this, &SideBar::htmlDoubleClicked);
    // Dragging an HTML file carries a link tag to it.
    HTMLFile1->dragText = [this](QListWidgetItem* item) { return htmlLinkText(item->text()); };

    connect(Command1, &QPushButton::clicked, this, &SideBar::choosePictureFolder);
    connect(cmdPicRefresh, &QPushButton::clicked, this, [this] {
        refreshPictures();
        refocusEditor();
    });
    // The press that starts a drag, and the keyboard, make an entry current.
    connect(PicFile1, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) { previewFor(item); });
    connect(PicFile1, &QListWidget::itemClicked, this, &SideBar::pictureClicked);
    connect(PicFile1, &QListWidget::itemDoubleClicked, this, &SideBar::pictureDoubleClicked);
    PicFile1->dragText = [this](QListWidgetItem* item) { return pictureTagText(item->text()); };
    // The drag shows the current preview. pictureTagText, which runs first through dragText,
    // updates that preview when the dragged file differs.
    PicFile1->dragPixmap = [this] { return m_previewPixmap; };

    // When the file types change, the HTML list takes the new pattern and is listed again.
    connect(&fileTypeList(), &FileTypeList::changed, this, [this] {
        setHtmlPattern(fileTypeList().htmlFilePattern());
        refreshHtml();
    });

    // Opens on "&Load", index 1. No folder is set yet, so the lists stay empty until a folder is
    // set.
    side->setCurrentIndex(1);
    const QString pattern = fileTypeList().htmlFilePattern();
    // An empty pattern at startup is replaced by kHtmlListPattern.
    m_htmlPattern = pattern.isEmpty() ? QString(kHtmlListPattern) : pattern;
}

SideBar* SideBar::instance()
{
    return current();
}

// Refills a list from a folder and shows or hides its notice. A folder that cannot be listed gets
// a notice and an empty list.
void SideBar::fill(QListWidget* list, QLabel* notice, const QString& folder, const QString& pattern)
{
    // A folder that lets its files be opened but not listed would look empty.
    const QString failure = folder.isEmpty() ? QString() : folderListingFailure(folder);
    QString told;
    if (!failure.isEmpty())
        told = QStringLiteral("The folder '%1' cannot be listed (%2): its files are not shown.").arg(folder, failure);
    tell(notice, told);
    const QStringList names = failure.isEmpty() ? matchingFiles(folder, pattern) : QStringList();
    // Signals are blocked while the list is refilled, so clearing and adding items does not
    // trigger previewFor or the row handlers. Updates are held off until the list is complete.
    list->setUpdatesEnabled(false);
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(names);
    list->setUpdatesEnabled(true);
}

void SideBar::tell(QLabel* notice, const QString& text)
{
    // The name may break after each "/" in a narrow bar.
    notice->setText(QString(text).replace(QLatin1Char('/'), QStringLiteral("/\u200B")));
    // The tooltip keeps the unbroken text.
    notice->setToolTip(text);
    // An empty text hides the notice.
    notice->setVisible(!text.isEmpty());
}

// Reports a folder that could not be listed and names the folder that stays shown, which is still
// the current folder. When no reason is known, a general one is given.
void SideBar::folderNotShown(bool pictures, const QString& folder)
{
    QString why = folderListingFailure(folder);
    if (why.isEmpty())
        why = QStringLiteral("it cannot be read");
    tell(pictures ? lblPicNotice : lblLoadNotice,
         QStringLiteral("The folder '%1' cannot be listed (%2): the files of '%3' are shown instead.")
             .arg(folder, why, pictures ? m_picFolder : m_htmlFolder));
}

// An unreadable folder returns false and leaves the current folder and list unchanged.
bool SideBar::setHtmlFolder(const QString& folder)
{
    if (!readableFolder(folder))
        return false;
    m_htmlFolder = folderWithSlash(folder);
    refreshHtml();
    return true;
}

bool SideBar::setPictureFolder(const QString& folder)
{
    if (!readableFolder(folder))
        return false;
    m_picFolder = folderWithSlash(folder);
    refreshPictures();
    return true;
}

void SideBar::setHtmlPattern(const QString& pattern)
{
    m_htmlPattern = pattern;
}

void SideBar::refreshHtml()
{
    fill(HTMLFile1, lblLoadNotice, m_htmlFolder, m_htmlPattern);
}

void SideBar::refreshPictures()
{
    fill(PicFile1, lblPicNotice, m_picFolder, kPictureListPattern);
}

// The two folders are compared by their long path names, so different spellings of one folder
// still match. If both lists show the changed folder, both are refreshed.
void SideBar::filesChangedIn(const QString& folder)
{
    const QString changed = longPathName(folder);
    // An empty long name matches nothing and stops here.
    if (changed.isEmpty())
        return;
    if (longPathName(m_htmlFolder) == changed)
        refreshHtml();
    if (longPathName(m_picFolder) == changed)
        refreshPictures();
}

// Each tag piece passes through tagCase, and the link comes from the folder plus the file name.
// For example, folder "/w/" and file "a.html" give a link built from "/w/a.html".
QString SideBar::htmlLinkText(const QString& fileName) const
{
    return tagCase(QStringLiteral("<A href=\"")) + linkFor(m_htmlFolder + fileName) + QLatin1Char('"')
           + tagCase(QStringLiteral("></a>"));
}

// Builds the image tag for a file of the picture folder. It may first run previewFor, which
// changes the preview labels and state.
QString SideBar::pictureTagText(const QString& fileName)
{
    const QString path = m_picFolder + fileName;
    // The width and height come from the preview labels, so the preview is refreshed when it shows
    // another file. If the name is no longer in the list, the preview state is cleared and no size
    // is added.
    if (path != m_previewPath) {
        const QList<QListWidgetItem*> found = PicFile1->findItems(fileName, Qt::MatchExactly);
        previewFor(found.isEmpty() ? nullptr : found.first());
    }
    QString text = tagCase(QStringLiteral("<img src=\"")) + linkFor(path) + QLatin1Char('"');
    // A picture that could not be read has no size to give: 0 x 0 would hide it.
    if (includeHeightAndWidth() && m_previewSize.isValid() && !m_previewSize.isEmpty())
        text += tagCase(QStringLiteral(" width=\"%1\" height=\"%2\"").arg(picwidth->text(), picheight->text()));
    return text + QLatin1Char('>');
}

void SideBar::openDocumentRowChanged(int row)
{
    // The refresh marks the active document's line without choosing it
    // again: a newer status message and the focus stay where they are. A
    // line the user moves to by keyboard is a choice.
    if (lstOpenFiles->hasFocus())
        openDocumentClicked(lstOpenFiles->item(row));
}

void SideBar::openDocumentClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    // The text before the first ":" is the window's Tag. For example, "3:index.html" gives "3"; a
    // text with no ":" is used whole.
    const QString tag = item->text().section(QLatin1Char(':'), 0, 0);
    const SideBarServices& services = sideBarServices();
    // When there is no startingUp service, the bar counts as not starting up.
    const bool startingUp = services.startingUp && services.startingUp();
    // Every window with that Tag gets the status line. Windows are activated and focused only when
    // no document is closing and the program is not starting up.
    for (DocumentWindow* window : documentWindows()) {
        if (window->Tag != tag)
            continue;
        showStatus(window->caption(), StatusKind::Plain);
        if (runState().closingDocument || startingUp)
            continue;
        if (QMdiArea* area = window->mdiArea())
            area->setActiveSubWindow(window);
        window->focusDocument();
    }
}

// Opens the double-clicked file through the openFile service, when one is set, and then focuses
// the active document either way.
void SideBar::htmlDoubleClicked(QListWidgetItem* item)
{
    if (!item || m_htmlFolder.isEmpty())
        return;
    const QString path = m_htmlFolder + item->text();
    if (sideBarServices().openFile)
        sideBarServices().openFile(path);
    focusActiveDocument();
}

// Reads and shows the preview of the item, or clears the preview state for null. For null, the
// labels and the picture keep what they showed.
void SideBar::previewFor(QListWidgetItem* item)
{
    if (!item) {
        m_previewPath.clear();
        m_previewSize = QSize();
        return;
    }
    const QString path = m_picFolder + item->text();
    // The path is recorded before reading, so an unreadable file is not read again by
    // pictureClicked or pictureTagText.
    m_previewPath = path;
    previewpic->hide();
    // The preview is read at the bar's screen scale, so it is sharp on high-density screens.
    const PicturePreview preview = readPicturePreview(path, devicePixelRatioF());
    if (preview.image.isNull()) {
        // What cannot be read as a picture shows no preview and no size.
        m_previewPixmap = QPixmap();
        previewpic->clear();
    } else {
        m_previewPixmap = QPixmap::fromImage(preview.image);
        previewpic->setPixmap(m_previewPixmap);
        previewpic->setGeometry(preview.placed);
        previewpic->show();
    }
    // A failed read leaves the size invalid, and pictureTagText then leaves out width and height.
    m_previewSize = preview.natural;
    picwidth->setText(QString::number(preview.natural.width()));
    picheight->setText(QString::number(preview.natural.height()));
    picfile->setText(item->text());
    picdetails->show();
}

// A click previews the item only if it is not already shown, then gives focus back to the editor.
void SideBar::pictureClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    if (m_picFolder + item->text() != m_previewPath)
        previewFor(item);
    refocusEditor();
}

void SideBar::pictureDoubleClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    // With no open document there is nowhere to insert the tag, so the program beeps instead.
    if (openDocCount() == 0) {
        QApplication::beep();
        return;
    }
    // The active document is focused first so that insertHTML writes into it.
    focusActiveDocument();
    insertHTML(pictureTagText(item->text()));
}

void SideBar::chooseHtmlFolder()
{
    chooseFolder(false);
}

void SideBar::choosePictureFolder()
{
    chooseFolder(true);
}

// Lets the user choose a new folder for the picture list or the HTML list. The browser starts at
// the folder the list shows now.
void SideBar::chooseFolder(bool pictures)
{
    const QString chosen = browseForFolder(folderWithSlash(pictures ? m_picFolder : m_htmlFolder), window());
    // browseForFolder returns the kFolderCancel sentinel when the user cancels, and nothing
    // changes.
    if (chosen == kFolderCancel)
        return;
    // A folder the list cannot show (gone, or no permission) is refused: the
    // folder, its setting, the tooltip and the links' base stay with the list.
    if (!(pictures ? setPictureFolder(chosen) : setHtmlFolder(chosen))) {
        DialogSeam::message(QStringLiteral("Can't read folder: ") + chosen, MsgButtons::Ok, MsgIcon::None, QString(),
                            this);
        return;
    }
    (pictures ? workFolders().picFolder : workFolders().htmlFolder) = chosen;
    Settings::set(programFacts().strREGENTRY, keys::secFolders, pictures ? keys::picFolder : keys::htmlFolder, chosen);
    (pictures ? Command1 : Command2)->setToolTip(chosen);
    refocusEditor();
}

// Closes the active document, if there is one; otherwise nothing happens.
void SideBar::closeCurrentDocument()
{
    if (DocumentWindow* window = activeDocument())
        window->close();
}

} // namespace tw
