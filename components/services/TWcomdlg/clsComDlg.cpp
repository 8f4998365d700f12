/*
 * Runs Qt's own open, save, folder, colour, font, page-setup and print dialogs for the late-bound
 * clsComDlg methods. Each public method hands its arguments to a show helper in the anonymous
 * namespace. The helper finds the owner window, configures the dialog, runs it through
 * DialogSeam::exec and, on OK, writes the file-scope g_ state. The getters only return that state,
 * so they report the last accepted dialog of their kind, whichever object showed it. Call a dialog
 * method first and read its getters afterwards.
 */
#include "clsComDlg.h"

#include "ComDlgRules.h"
#include "platform/DialogSeam.h"
#include "platform/PathUtils.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QFontInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QTreeView>
#include <QWidget>

using namespace tw;
using namespace tw::comdlg;

namespace {

// Library state: one set for the process, shared by every clsComDlg object.
struct FontState {
    QString name;
    int size = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// Filled only from a confirmed print dialog and replaced whole, so no field survives from an
// earlier job.
struct PrintState {
    int fromPage = 0;
    int toPage = 0;
    bool all = false;
    bool selection = false;
    int pages = 0;
    bool collate = false;
    bool toFile = false;
    int copies = 0;
    QString printerName;
    QString fileName;
};

QString g_filePath;
QString g_fileName;
QString g_fileFolder;
// Position of the last chosen filter, counted from 1; lastfilter returns it as text.
int g_filterIndex = 0;
QString g_returnFolder;
// Sixteen entries of four bytes each, as customColoursFromString reads them; the constructor
// resets it to this all-NUL value.
QString g_customColours(64, QChar(0));
int g_returnColour = 0;
PrintState g_print;
FontState g_font;

// The live top-level window with that native id. Without one (0, or a
// window that is gone) the dialog stands over the window in front, so it is
// centred on its caller and stays above it.
QWidget* ownerWindow(qlonglong handle)
{
    if (handle != 0) {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget* w : windows)
            if (w->internalWinId() != 0 && qlonglong(w->internalWinId()) == handle)
                return w;
    }
    // The active modal widget is tried before the active window, so a dialog opened from another
    // modal dialog stands over that dialog.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

// The detail view's size, type and date columns are as wide as what they
// show ("129 bytes", "HTML document"), whatever the font; the name takes
// the rest of the width.
void fitDetailColumns(QFileDialog& dialog)
{
    // The view is looked up by its object name inside Qt's widget-based dialog; when it is not
    // found, the columns keep Qt's sizing.
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view)
        return;
    QHeaderView* header = view->header();
    // With last-section stretching off, only the name column (section 0) absorbs the spare width.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
}

// A folder that lets its files be opened but not listed would look empty:
// while the dialog shows one, a line under its controls says so.
void tellUnlistedFolders(QFileDialog& dialog, bool foldersOnly = false)
{
    const QString what = foldersOnly ? QStringLiteral("folder") : QStringLiteral("file");
    // Parented to the dialog, so it is destroyed with the dialog; hidden until a folder fails to
    // list.
    auto* notice = new QLabel(&dialog);
    notice->setObjectName(QStringLiteral("folderNotice"));
    notice->setTextFormat(Qt::PlainText);
    notice->setWordWrap(true);
    notice->hide();
    // In a grid layout the notice takes a new bottom row that spans every column.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(notice, grid->rowCount(), 0, 1, grid->columnCount());
    else if (dialog.layout())
        dialog.layout()->addWidget(notice);
    // An empty folder or an empty failure text clears and hides the notice. Otherwise %3 fills
    // both of its places with "file" or "folder", giving "its files are not shown" or "its folders
    // are not shown".
    const auto shown = [notice, what](const QString& folder) {
        const QString failure = folder.isEmpty() ? QString() : folderListingFailure(folder);
        notice->setText(failure.isEmpty() ? QString()
                                          : QStringLiteral("The folder '%1' cannot be listed (%2): its %3s are "
                                                           "not shown. A %3 in it can still be chosen by typing "
                                                           "its name.")
                                                .arg(folder, failure, what));
        notice->setVisible(!failure.isEmpty());
    };
    // Every way into a folder (a click, a typed path, Back) moves the model's root.
    if (auto* model = dialog.findChild<QFileSystemModel*>())
        QObject::connect(model, &QFileSystemModel::rootPathChanged, notice, shown);
    // Both connections use the notice as context, so they end when the dialog and its notice are
    // destroyed.
    QObject::connect(&dialog, &QFileDialog::directoryEntered, notice, shown);
    // The start folder gets checked once before any navigation signal arrives.
    shown(dialog.directory().absolutePath());
}

struct FileChoice {
    bool ok = false;
    QString folder;
    QString name;
};

// The open or save dialog shown once. The filter is already in list form.
// The chosen filter's position (from 1) goes to the library state on OK.
FileChoice showFileDialog(bool save, const QString& title, const QString& filterList, const QString& folder,
                          const QString& proposedName, qlonglong window, int flags, int filterIndex)
{
    QFileDialog dialog(ownerWindow(window));
    dialog.setObjectName(save ? QStringLiteral("showSaveDialog") : QStringLiteral("showOpenDialog"));
    // The widget-based dialog is required, because fitDetailColumns and tellUnlistedFolders work
    // on its child widgets and model.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Only an open dialog with OFN_FILEMUSTEXIST insists on an existing file; a save dialog always
    // accepts any name.
    dialog.setFileMode(!save && (flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (save && !(flags & OFN_OVERWRITEPROMPT))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (flags & OFN_NODEREFERENCELINKS)
        dialog.setOption(QFileDialog::DontResolveSymlinks);
    if (flags & OFN_FORCESHOWHIDDEN)
        dialog.setFilter(dialog.filter() | QDir::Hidden);
    dialog.setDirectory(startFolder(folder));
    fitDetailColumns(dialog);
    tellUnlistedFolders(dialog);

    const QList<FileFilter> filters = parseFilterList(filterList);
    const QStringList nameFilters = qtNameFilters(filters);
    int shown = 0; // from 1, 0 with no filters
    if (!nameFilters.isEmpty()) {
        // An index outside 1..count falls back to the first filter. For example, with 3 filters
        // and filterIndex 5, shown is 1.
        shown = filterIndex >= 1 && filterIndex <= nameFilters.size() ? filterIndex : 1;
        dialog.setNameFilters(nameFilters);
        dialog.selectNameFilter(nameFilters.at(shown - 1));
    }
    // The place (from 1) of a filter as the dialog names it, with or
    // without its hidden pattern part.
    auto placeOf = [&filters, &nameFilters](const QString& text) -> int {
        const qsizetype exact = nameFilters.indexOf(text);
        if (exact >= 0)
            return int(exact) + 1;
        for (qsizetype i = 0; i < filters.size(); ++i)
            if (filters.at(i).description.simplified() == text.simplified())
                return int(i) + 1;
        return 0;
    };

    if (save) {
        // A name typed without an extension takes the chosen filter's.
        auto useSuffix = [&dialog, &filters, &placeOf](const QString& filter) {
            const int place = placeOf(filter);
            dialog.setDefaultSuffix(place > 0 ? filterSuffix(filters.at(place - 1)) : QString());
        };
        if (shown > 0)
            useSuffix(nameFilters.at(shown - 1));
        // Keeps the default suffix in step with every filter the user picks while the dialog is
        // open.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, useSuffix);
        // The proposed name stood in a space-padded buffer: the padding is no part of it.
        QString name = proposedName;
        while (name.endsWith(QLatin1Char(' ')))
            name.chop(1);
        if (!name.isEmpty())
            dialog.selectFile(name);
    }

    // Cancel returns a FileChoice with ok false, so takeFileChoice leaves the earlier results
    // untouched.
    if (DialogSeam::exec(&dialog) != QDialog::Accepted)
        return {};
    const QStringList files = dialog.selectedFiles();
    // A selected folder is refused as a result, as is an empty selection.
    if (files.isEmpty() || files.first().isEmpty() || QFileInfo(files.first()).isDir())
        return {};
    auto [chosenFolder, chosenName] = splitPath(files.first());
    if (chosenName.isEmpty())
        return {};
    // With no filters, the caller's index is stored unchanged.
    int index = filterIndex;
    if (!nameFilters.isEmpty()) {
        const int place = placeOf(dialog.selectedNameFilter());
        // When the reported filter cannot be matched, the one first shown is recorded.
        index = place > 0 ? place : shown;
    }
    // A name without a dot gets the chosen filter's suffix. For example, "report" with suffix
    // "txt" becomes "report.txt", while "v1.2 notes" stays as typed because it contains a dot.
    if (save && !chosenName.contains(QLatin1Char('.')) && index >= 1 && index <= filters.size()) {
        const QString suffix = filterSuffix(filters.at(index - 1));
        if (!suffix.isEmpty())
            chosenName += QLatin1Char('.') + suffix;
    }
    // The filter index is written only on an accepted choice, and before takeFileChoice stores the
    // path.
    g_filterIndex = index;
    return {true, chosenFolder, chosenName};
}

bool takeFileChoice(const FileChoice& choice)
{
    if (!choice.ok)
        return false;
    QString folder = choice.folder;
    // The folder always ends in "/", so "/home/a" and "b.txt" give filepath "/home/a/b.txt" and
    // filefolder "/home/a/".
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    g_filePath = folder + choice.name;
    g_fileName = choice.name;
    g_fileFolder = folder;
    return true;
}

QString showFolderDialog(qlonglong window, const QString& title)
{
    QFileDialog dialog(ownerWindow(window));
    dialog.setObjectName(QStringLiteral("showFolderDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    // The dialog always starts in the home folder; the caller cannot choose where.
    dialog.setDirectory(AppPaths::homePath());
    fitDetailColumns(dialog);
    tellUnlistedFolders(dialog, true);
    if (DialogSeam::exec(&dialog) != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return QString();
    const QFileInfo info(chosen.first());
    // An empty string means no folder; BrowseForFolder reads it as a cancel.
    if (!info.isDir())
        return QString();
    return QDir::cleanPath(info.absoluteFilePath());
}

bool showColourDialog(qlonglong window, const QString& custom, int current, int flags)
{
    // The caller's text is stored before the dialog runs, so after a cancel customcolours returns
    // exactly what was passed in.
    g_customColours = custom;
    const std::array<quint32, 16> given = customColoursFromString(custom);
    // Qt keeps its custom colours process-wide, so the dialog opens with the caller's sixteen
    // entries.
    for (int i = 0; i < 16; ++i)
        QColorDialog::setCustomColor(i, fromWinColour(given[size_t(i)]));

    QColorDialog dialog(ownerWindow(window));
    dialog.setObjectName(QStringLiteral("showColourDialog"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // Without CC_RGBINIT the starting colour is black, whatever `current` holds.
    dialog.setCurrentColor(flags & CC_RGBINIT ? fromWinColour(quint32(current)) : QColor(Qt::black));
    if (DialogSeam::exec(&dialog) != QDialog::Accepted)
        return false;

    g_returnColour = int(toWinColour(dialog.currentColor()));
    // Entries the user left alone keep their four bytes as given.
    std::array<quint32, 16> left = given;
    for (int i = 0; i < 16; ++i) {
        const QColor now = QColorDialog::customColor(i);
        // Colours are compared by their RGB value alone, so an entry counts as changed only if its
        // visible colour differs.
        if (now.rgb() != fromWinColour(given[size_t(i)]).rgb())
            left[size_t(i)] = toWinColour(now);
    }
    g_customColours = customColoursToString(left);
    return true;
}

bool showFontDialog(qlonglong window, const QString& name, int size, bool bold, bool italic, bool underline)
{
    // The caller's values are stored before the dialog runs, so after a cancel the font state
    // holds the arguments as given.
    g_font = {name, size, bold, italic, underline};
    QFontDialog dialog(ownerWindow(window));
    dialog.setObjectName(QStringLiteral("showFontDialog"));
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (DialogSeam::exec(&dialog) != QDialog::Accepted)
        return false;

    const QFont font = dialog.currentFont();
    // pointSizeF is not positive for a font sized in pixels; QFontInfo then supplies the size
    // actually resolved in points.
    const qreal points = font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
    // Only weights of Bold and above count; a DemiBold choice reads back as not bold.
    g_font.bold = font.weight() >= QFont::Bold;
    g_font.italic = font.italic();
    g_font.underline = font.underline();
    g_font.name = font.family();
    // The size is rounded to tenths of a point first. For example, 10.46 pt becomes 105 tenths
    // before pointsFromTenths converts it.
    g_font.size = pointsFromTenths(qRound(points * 10));
    return true;
}

bool showPrintSetupDialog(qlonglong window)
{
    // A fresh printer each call: only acceptance is reported, and the chosen page settings end
    // with this function.
    QPrinter printer;
    QPageSetupDialog dialog(&printer, ownerWindow(window));
    dialog.setObjectName(QStringLiteral("showPrintSetupDialog"));
    return DialogSeam::exec(&dialog) == QDialog::Accepted;
}

bool showPrintDialog(qlonglong window, int pages, int copies, int fromPage, int toPage, int flags)
{
    QAbstractPrintDialog::PrintDialogOptions options =
        QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies;
    // Selection and page range are offered unless their "no" flags are set; page size and
    // collation are always offered.
    if (!(flags & PD_NOSELECTION))
        options |= QAbstractPrintDialog::PrintSelection;
    if (!(flags & PD_NOPAGENUMS))
        options |= QAbstractPrintDialog::PrintPageRange;
    // Qt offers a PDF file as one of the printers, the usual way to print
    // on Linux and the only one on a computer without printers; it stays
    // whatever the print-to-file flags say.
    options |= QAbstractPrintDialog::PrintToFile;

    QPrinter printer;
    // A copy count of zero or less starts the dialog at one copy.
    printer.setCopyCount(qMax(1, copies));
    printer.setCollateCopies((flags & PD_COLLATE) != 0);
    // An initial range is set only when its option is offered, with page numbers taking precedence
    // over selection.
    if ((flags & PD_PAGENUMS) && (options & QAbstractPrintDialog::PrintPageRange))
        printer.setPrintRange(QPrinter::PageRange);
    else if ((flags & PD_SELECTION) && (options & QAbstractPrintDialog::PrintSelection))
        printer.setPrintRange(QPrinter::Selection);

    QPrintDialog dialog(&printer, ownerWindow(window));
    dialog.setObjectName(QStringLiteral("showPrintDialog"));
    // The top limit is one less than the page count. For example, 10 pages allow 0..9, and 0 pages
    // allow 0..0.
    dialog.setMinMax(0, qMax(0, pages - 1));
    // A start and end are set only for a valid range; 3..2 or a start of 0 leaves the dialog's
    // default.
    if (fromPage >= 1 && toPage >= fromPage)
        dialog.setFromTo(fromPage, toPage);
    // Last: setting the page limits switches the page range on again.
    dialog.setOptions(options);

    if (DialogSeam::exec(&dialog) != QDialog::Accepted)
        return false;

    PrintState s;
    s.fromPage = 0;
    s.toPage = 0;
    s.collate = printer.collateCopies();
    s.all = true;
    s.toFile = !printer.outputFileName().isEmpty();
    if (printer.printRange() == QPrinter::PageRange) {
        // Pages is -1 when a page range was chosen and 0 otherwise; the range ends stay 0 unless a
        // range was chosen.
        s.pages = -1;
        s.fromPage = printer.fromPage();
        s.toPage = printer.toPage();
        s.all = false;
    } else {
        s.pages = 0;
    }
    if (printer.printRange() == QPrinter::Selection) {
        s.selection = true;
        s.all = false;
    } else {
        s.selection = false;
    }
    s.copies = printer.copyCount();
    if (printer.outputFormat() == QPrinter::PdfFormat)
        s.fileName = printer.outputFileName();
    else
        s.printerName = printer.printerName();
    // The print state is replaced only on OK, so a cancelled dialog leaves the previous job's
    // answers readable.
    g_print = s;
    return true;
}

} // namespace

clsComDlg::clsComDlg(QObject* parent) : QObject(parent)
{
    // Every new object starts the custom colours again, for all objects.
    g_customColours = QString(64, QChar(0));
}

bool clsComDlg::fileopen(const QString& opentitle, QString& openfilter, const QString& openfolder,
                         qlonglong mhwnd, int pflags, int filterindex)
{
    // The caller's filter is converted in place before parsing, so the caller sees the converted
    // list even when the dialog is cancelled.
    convertOpenFilter(openfilter);
    return takeFileChoice(
        showFileDialog(false, opentitle, openfilter, openfolder, QString(), mhwnd, pflags, filterindex));
}

bool clsComDlg::filesave(const QString& savetitle, const QString& savefname, QString& savefilter,
                         const QString& savefolder, qlonglong mhwnd, int pflags, int myFilterset)
{
    convertSaveFilter(savefilter);
    return takeFileChoice(
        showFileDialog(true, savetitle, savefilter, savefolder, savefname, mhwnd, pflags, myFilterset));
}

bool clsComDlg::colour(qlonglong mhwnd, const QString& cscolor, int curcolor, int cflags)
{
    return showColourDialog(mhwnd, cscolor, curcolor, cflags);
}

bool clsComDlg::BrowseForFolder(qlonglong mhwnd, const QString& strtitle)
{
    // A cancel also clears returnfolder, because the empty result is stored too.
    g_returnFolder = showFolderDialog(mhwnd, strtitle);
    return !g_returnFolder.isEmpty();
}

bool clsComDlg::choosefont(qlonglong hhwnd, const QString& chfname, int chfsize, bool chfbold, bool chfitalic,
                           bool chfunderline)
{
    return showFontDialog(hhwnd, chfname, chfsize, chfbold, chfitalic, chfunderline);
}

// Returns only whether the page set-up dialog was accepted; none of its settings are stored.
bool clsComDlg::PrintSetup(qlonglong hhwnd) { return showPrintSetupDialog(hhwnd); }

bool clsComDlg::DisplayPrint(qlonglong hhwnd, int ppages, int pcopys, int pbfrompage, int pbtopage, int pflags)
{
    return showPrintDialog(hhwnd, ppages, pcopys, pbfrompage, pbtopage, pflags);
}

// Before any accepted print dialog, these getters return zero, false or empty.
int clsComDlg::printFromPage() const { return g_print.fromPage; }
int clsComDlg::printToPage() const { return g_print.toPage; }
bool clsComDlg::printAll() const { return g_print.all; }
bool clsComDlg::printSelection() const { return g_print.selection; }
int clsComDlg::printPages() const { return g_print.pages; }
bool clsComDlg::printCollate() const { return g_print.collate; }
bool clsComDlg::printFile() const { return g_print.toFile; }
int clsComDlg::printCopies() const { return g_print.copies; }
QString clsComDlg::printerName() const { return g_print.printerName; }
QString clsComDlg::printFileName() const { return g_print.fileName; }
// Decimal text of the stored position, for example "2"; it is "0" before any accepted choice.
QString clsComDlg::lastfilter() const { return QString::number(g_filterIndex); }
QString clsComDlg::returnfolder() const { return g_returnFolder; }
QString clsComDlg::filepath() const { return g_filePath; }
QString clsComDlg::filename() const { return g_fileName; }
QString clsComDlg::filefolder() const { return g_fileFolder; }
QString clsComDlg::customcolours() const { return g_customColours; }
int clsComDlg::returncolour() const { return g_returnColour; }

// A fixed text, returned the same for every object.
QString clsComDlg::dllVBVersion() const { return QStringLiteral("6.0"); }
int clsComDlg::dllMajor() const { return TW_LIB_MAJOR; }
int clsComDlg::dllMinor() const { return TW_LIB_MINOR; }
int clsComDlg::dllRevision() const { return TW_LIB_REVISION; }
