/*
 * Builds the new-document dialog from the built-in templates and the recent-files table. The
 * dialog reports the user's choice as one string: a template's text, "CANCEL", the home-page
 * builder marker, or "}" followed by a recent file's path. Its tree rows are added in the order of
 * documentTemplates(), so a row's index is also its template's index, and templateSelected and ok
 * both rely on this. installNewDocumentCommands runs the dialog modally and passes its string to
 * applyNewDocumentResult.
 */
#include "shell/NewDocument.h"

#include "editor/DocumentWindow.h"
#include "editor/LexClass.h"
#include "editor/SourceView.h"
#include "platform/DesignedSize.h"
#include "platform/DialogFrame.h"
#include "platform/DialogSeam.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"
#include "platform/TextCodec.h"
#include "shell/BuilderLaunchers.h"
#include "shell/CommandDispatcher.h"
#include "shell/DocumentFiles.h"
#include "model/ProgramFacts.h"
#include "model/Options.h"
#include "shell/HelpAccess.h"
#include "shell/ImportCommands.h"
#include "shell/MainWindow.h"
#include "shell/RecentFiles.h"
#include "shell/Startup.h"
#include "model/TagCase.h"

#include <QApplication>
#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace tw {

namespace {

// The help context opened by the Help button. In help-id mode the button's caption shows it too.
constexpr int kHelpPage = 170;

// A template's row as tall as its name and description wrapped at their
// columns' widths.
class WrappedTemplateDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Given a rectangle one pixel high but as wide as the item's column, the base class measures
    // the text wrapped at that width. This makes a long description give a taller row instead of
    // running past the column.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        if (const auto* view = qobject_cast<const QTreeView*>(option.widget))
            opt.rect = QRect(0, 0, view->columnWidth(index.column()), 1);
        return QStyledItemDelegate::sizeHint(opt, index);
    }
};

// The address setting; the key belongs with the other keys once the web
// links use it too.

// Designed sizes are in twips, 15 to a logical pixel; the layouts grow
// them where the font needs more.
int twips(int value)
{
    // Integer division truncates, so 2715 twips become 181 pixels.
    return value / 15;
}

// A plain page picture, numbered so the template kinds can be told apart.
QIcon templateIcon(int number, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::darkGray);
    p.setBrush(Qt::white);
    p.drawRect(size / 6, 0, size * 2 / 3, size - 1);
    // Template number 1 is the bare page. Every higher number adds the "<>" mark, which the tag
    // templates and the large-icons view button show.
    if (number > 1) {
        QFont f = p.font();
        f.setPixelSize(size / 3);
        p.setFont(f);
        p.setPen(Qt::darkBlue);
        p.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("<>"));
    }
    return QIcon(pixmap);
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, int widthTwips)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Without auto-default, focus on a button does not make Enter press it; keyPressEvent swallows
    // Enter outside the list in any case.
    b->setAutoDefault(false);
    b->setMinimumWidth(twips(widthTwips));
    return b;
}

// A template as it is shown and handed back: in the tag case of the moment.
QString casedTemplate(const DocumentTemplate& entry)
{
    QString text = templateText(entry);
    // The blank template's empty text stays empty whatever the tag case.
    return setTagCase(text, optionsStore().capitalTags());
}

} // namespace

// ---- Templates -----------------------------------------------------------------

const QList<DocumentTemplate>& documentTemplates()
{
    // The order matters: the dialog's rows are created in this order and looked up by row index.
    // The fourth field picks the row's icon through templateIcon.
    static const QList<DocumentTemplate> list = {
        {"BLANK", "Blank Document", "Create a new blank document.", 1, QString()},
        {"GENERAL", "General HTML Document", "Create a new core HTML document.", 2, "Tarnwick Document"},
        {"HTML4_0TRAN", "HTML 4.0 Transitional Document",
         "Create a HTML 4.0 and above transitional (accepts deprecated attributes) document.", 3,
         "-//W3C//DTD HTML 4.0 Transitional//EN"},
        {"HTML4_0FRAME", "HTML 4.0 Frameset Document", "Create a HTML 4.0 and above frameset document.", 3,
         "-//W3C//DTD HTML 4.0 Frameset//EN"},
        {"HTML4_0", "HTML 4.0 Document", "Create a HTML 4.0 and above standard (strict HTML4.0) document.", 3,
         "-//W3C//DTD HTML 4.0//EN"},
        {"HTML3_2", "HTML 3.2 Document", "Create a HTML 3.2 and above standard document.", 4,
         "-//W3C//DTD HTML 3.2//EN"},
        {"HTML2_0", "HTML 2.0 Document", "Create a HTML 2.0 and above standard document.", 5,
         "-//W3C//DTD HTML 2.0//EN"},
    };
    return list;
}

QString productWebAddress()
{
    // An empty string is returned until the setting exists, and the GENERATOR line then ends in "
    // - ".
    return Settings::get(keys::appMain, keys::secWebLinks, keys::productSite, QString());
}

QString templateText(const DocumentTemplate& entry)
{
    // The blank template has no identifier and yields no text at all, so it becomes an empty new
    // document.
    if (entry.identifier.isEmpty())
        return QString();
    const QStringList lines = {
        QStringLiteral("<!DOCTYPE HTML PUBLIC \"%1\">").arg(entry.identifier),
        QStringLiteral("<HTML>"),
        QStringLiteral("<HEAD>"),
        QStringLiteral("<META NAME=\"GENERATOR\" CONTENT=\"%1 - %2\">")
            .arg(programFacts().productTitle, productWebAddress()),
        QStringLiteral("<META NAME=\"PROGID\" PROGID=\"Tarnwick.Editor.Document\">"),
        QStringLiteral("<TITLE>Page Title</TITLE></HEAD>"),
        QStringLiteral("<BODY>"),
        QStringLiteral("|"),
        QStringLiteral("</BODY>"),
        QStringLiteral("</HTML>"),
    };
    // Lines are joined with CR LF. applyNewDocumentResult converts them to the editor's own line
    // ending.
    return lines.join(QStringLiteral("\r\n"));
}

// ---- The dialog --------------------------------------------------------------

NewDocDialog::NewDocDialog(QWidget* owner)
    : QDialog(owner, dialogFrameFlags(DialogBorder::Fixed))
    , m_strReturn(kNewDocCancel)
{
    setObjectName(QStringLiteral("frmNewDoc"));
    setWindowTitle(QStringLiteral("New HTML Document"));

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("NewDocTabs"));
    auto* general = new QWidget;
    auto* recent = new QWidget;
    m_tabs->addTab(general, QStringLiteral("&General"));
    m_tabs->addTab(recent, QStringLiteral("&Recent"));

    m_list = new QTreeWidget(general);
    m_list->setObjectName(QStringLiteral("ListView1"));
    m_list->setMinimumSize(twips(5895), twips(2715));
    m_list->setRootIsDecorated(false);
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({QStringLiteral("Document"), QStringLiteral("Description")});
    // 2800 twips is 186 pixels. This is a provisional width, resized to the names once the rows
    // exist.
    m_list->setColumnWidth(0, 2800 / 15);
    // Descriptions wrap within the list's width instead of running past it.
    m_list->setWordWrap(true);
    m_list->setTextElideMode(Qt::ElideNone);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->header()->setStretchLastSection(true);
    // The filter gives the list its Enter key and makes key releases refresh the preview.
    m_list->installEventFilter(this);

    static const char* const viewNames[3] = {"vsElastic1_0", "vsElastic1_1", "vsElastic1_2"};
    static const char* const viewTips[3] = {"Large Icons", "Small Icons", "Details"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QToolButton(general);
        b->setObjectName(QLatin1String(viewNames[i]));
        b->setToolTip(QLatin1String(viewTips[i]));
        b->setMinimumSize(twips(435), twips(375));
        // Only the large-icons button gets the bigger, marked picture.
        b->setIcon(templateIcon(i == 0 ? 2 : 1, i == 0 ? 20 : 14));
        connect(b, &QToolButton::clicked, this, [this, i] { setListView(i); });
        m_viewButtons[i] = b;
    }

    auto* description = new QLabel(QStringLiteral("Description :"), general);
    description->setObjectName(QStringLiteral("lblDescription"));
    m_descriptionHelp = new QLabel(general);
    m_descriptionHelp->setObjectName(QStringLiteral("lblDescriptionHelp"));
    m_descriptionHelp->setFixedWidth(twips(1995));
    m_descriptionHelp->setWordWrap(true);
    m_descriptionHelp->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* sourceLabel = new QLabel(QStringLiteral("Source Code :"), general);
    sourceLabel->setObjectName(QStringLiteral("Label2"));
    QPushButton* preview = button(general, "comPreviewHTML", QStringLiteral("&Preview HTML"), 1395);
    connect(preview, &QPushButton::clicked, this, &NewDocDialog::previewHtml);

    m_source = new SourceView(general);
    m_source->setObjectName(QStringLiteral("txtText2"));
    m_source->setMinimumSize(twips(7875), twips(1695));
    m_source->setEditorFont(QFont(QStringLiteral("Courier New")));
    m_source->setLexer(new LexClass(m_source));
    // The lexer's styles take the editor colours from the options, so the preview looks like a
    // document.
    m_source->setForegroundColor(1, optionsStore().options().colourText);
    m_source->setForegroundColor(2, optionsStore().options().colourTag);
    m_source->setForegroundColor(6, optionsStore().options().colourComment);
    m_source->setForegroundColor(3, optionsStore().options().colourCode);
    m_source->setForegroundColor(7, optionsStore().options().colourValue);

    m_recent = new QListWidget(recent);
    m_recent->setObjectName(QStringLiteral("lstRecent"));
    // On the Recent tab a double-click goes through ok, which reads the current row.
    connect(m_recent, &QListWidget::itemDoubleClicked, this, &NewDocDialog::ok);

    QPushButton* help = button(this, "cmdHelp",
                               programFacts().helpIdMode ? QStringLiteral("&Help %1").arg(kHelpPage) : QStringLiteral("&Help"),
                               1095);
    connect(help, &QPushButton::clicked, this, [] { openHelpContext(kHelpPage); });
    QPushButton* home = button(this, "cmdHomePageBuilder", QStringLiteral("Home Page Builder"),
                               1635);
    connect(home, &QPushButton::clicked, this, &NewDocDialog::homePageBuilder);
    QPushButton* okButton = button(this, "cmdOK", QStringLiteral("&OK"), 1095);
    connect(okButton, &QPushButton::clicked, this, &NewDocDialog::ok);
    QPushButton* cancelButton = button(this, "btnCancel", QStringLiteral("&Cancel"), 1095);
    connect(cancelButton, &QPushButton::clicked, this, &NewDocDialog::cancel);

    // The designed places, as layouts: the template list with the view
    // buttons and the description beside it, the source below.
    auto* views = new QHBoxLayout;
    views->setSpacing(0);
    for (QToolButton* b : m_viewButtons)
        views->addWidget(b);
    views->addStretch(1);
    auto* side = new QVBoxLayout;
    side->addLayout(views);
    side->addWidget(description);
    side->addWidget(m_descriptionHelp, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(m_list, 1);
    top->addLayout(side);
    auto* sourceRow = new QHBoxLayout;
    sourceRow->addWidget(sourceLabel);
    sourceRow->addStretch(1);
    sourceRow->addWidget(preview);
    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->setContentsMargins(twips(60), twips(60), twips(60), twips(60));
    // The stretch factors are the designed heights in twips, so the list and the source keep their
    // designed proportions as the dialog grows.
    generalLayout->addLayout(top, 2715);
    generalLayout->addLayout(sourceRow);
    generalLayout->addWidget(m_source, 1695);
    auto* recentLayout = new QVBoxLayout(recent);
    recentLayout->setContentsMargins(twips(60), twips(60), twips(60), twips(60));
    recentLayout->addWidget(m_recent);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addWidget(home);
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(twips(120), twips(60), twips(120), twips(60));
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);
    fixDesignedSize(this, 8265, 5775);

    m_tabs->setCurrentIndex(0);
    for (const DocumentTemplate& entry : documentTemplates()) {
        auto* item = new QTreeWidgetItem(m_list, {entry.name, entry.description});
        // The key rides along on each row, but lookups use the row's index, not this key.
        item->setData(0, Qt::UserRole, entry.key);
        item->setToolTip(0, entry.description);
        item->setToolTip(1, entry.description);
        item->setIcon(0, templateIcon(entry.largeIcon, 32));
    }
    m_list->resizeColumnToContents(0);
    // The names in full, however large the font, while they leave the
    // descriptions room; beyond that they wrap too.
    m_list->setColumnWidth(0, std::clamp(m_list->columnWidth(0), 2800 / 15, m_list->minimumWidth() * 3 / 5));
    m_list->setItemDelegate(new WrappedTemplateDelegate(m_list));
    // Row heights depend on column widths through the delegate, so a resized column re-lays out
    // the rows.
    connect(m_list->header(), &QHeaderView::sectionResized, m_list, [this] { m_list->doItemsLayout(); });
    m_list->setCurrentItem(m_list->topLevelItem(0));
    // The dialog opens in details view with the first template current.
    setListView(2);
    fillRecent();

    connect(m_list, &QTreeWidget::itemClicked, this, &NewDocDialog::templateSelected);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &NewDocDialog::ok);
    // The first template's description and source are shown before the user does anything.
    templateSelected();
    // Arrow keys and Enter work on the templates from the start.
    m_list->setFocus();
}

void NewDocDialog::fillRecent()
{
    const RecentFileTable& table = recentFiles();
    for (int i = 0; i < kRecentFileCount; ++i) {
        const RecentFile& entry = table[i];
        // Empty slots of the table are skipped, and m_recentEntries records which table index each
        // visible line came from.
        if (entry.isEmpty())
            continue;
        m_recent->addItem(entry.fileName + QStringLiteral(" ( ") + entry.filePath + QStringLiteral(" - ") +
                          entry.fileDate + QStringLiteral(" ) "));
        m_recentEntries.append(i);
    }
}

void NewDocDialog::templateSelected()
{
    // With no template selected there is nothing to show: the dialog keeps
    // what it showed last.
    QTreeWidgetItem* item = m_list->currentItem();
    // Lookup by row index follows; with no current item there is nothing to index.
    if (!item)
        return;
    m_list->scrollToItem(item);
    // Row index and template index coincide because the rows were added in documentTemplates()
    // order.
    const DocumentTemplate& entry = documentTemplates().at(m_list->indexOfTopLevelItem(item));
    m_descriptionHelp->setText(entry.description);
    // The preview is refilled without undo history, and the caret goes back to the start.
    m_source->setTextClearingUndo(casedTemplate(entry));
    m_source->moveCaret(0, 0);
}

void NewDocDialog::ok()
{
    if (m_tabs->currentIndex() == 0) {
        // No template selected: nothing to hand back, the dialog stays open.
        QTreeWidgetItem* item = m_list->currentItem();
        if (!item)
            return;
        const DocumentTemplate& entry = documentTemplates().at(m_list->indexOfTopLevelItem(item));
        m_strReturn = casedTemplate(entry);
    } else {
        const int row = m_recent->currentRow();
        // "}" marks a recent-file result. The path follows only when a row is current and actually
        // selected; otherwise "}" alone reaches applyNewDocumentResult, which then opens nothing.
        m_strReturn = QStringLiteral("}");
        if (row >= 0 && row < m_recentEntries.size() && m_recent->currentItem()->isSelected())
            m_strReturn += recentFiles()[m_recentEntries[row]].filePath;
    }
    accept();
}

void NewDocDialog::cancel()
{
    m_strReturn = kNewDocCancel;
    reject();
}

void NewDocDialog::homePageBuilder()
{
    m_strReturn = kNewDocHomeBuilder;
    accept();
}

void NewDocDialog::previewHtml()
{
    QString text = m_source->text();
    // Only the first "|", the caret mark, is dropped from what is previewed; any later bars stay
    // in the text.
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    if (bar >= 0)
        text.remove(bar, 1);
    goPreview(text);
}

void NewDocDialog::setListView(int button)
{
    // Large and small icons show the names alone; details shows both columns.
    const bool details = button == 2;
    m_list->setHeaderHidden(!details);
    m_list->setColumnHidden(1, !details);
    m_list->setIconSize(button == 0 ? QSize(32, 32) : QSize(16, 16));
    for (int i = 0; i < 3; ++i) {
        // The buttons behave as a radio group: only the chosen view's button stays checked.
        m_viewButtons[i]->setCheckable(true);
        m_viewButtons[i]->setChecked(i == button);
    }
}

bool NewDocDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Enter in the list acts like OK and is consumed, so it reaches neither the list
                // nor keyPressEvent.
                ok();
                return true;
            }
        } else if (event->type() == QEvent::KeyRelease) {
            // Arrow keys move the current item without a click, so each key release refreshes the
            // description and source. Clicks are handled through itemClicked.
            templateSelected();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void NewDocDialog::keyPressEvent(QKeyEvent* event)
{
    // No button is the dialog's cancel or default button: Escape and Enter
    // elsewhere do nothing.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- The command ---------------------------------------------------------------

void applyNewDocumentResult(const QString& result)
{
    if (result == kNewDocCancel)
        return;
    // The two marker strings are checked before the "}" prefix, so neither is ever read as a
    // recent-file path.
    if (result == kNewDocHomeBuilder) {
        // Straight to the launcher: the user typed no builder command, so
        // none goes into the history, and nothing refocuses the editor.
        goHomeBuilder();
        return;
    }
    if (result.startsWith(QLatin1Char('}'))) {
        // "}" alone: the Recent tab had no line selected.
        const QString path = result.mid(1);
        // An empty path, meaning the Recent tab had no line selected, opens nothing.
        if (!path.isEmpty())
            openFileByPath(path);
        return;
    }

    // Any other result is a template's text. An empty result, from the blank template, gives an
    // empty document.
    DocumentWindow* window = newDocumentWindow();
    if (!window)
        return; // at the limit: the message was shown; nothing lands elsewhere
    SourceView* editor = window->txtTextNew;
    // Line endings are converted first, so the caret mark is found in the text as the editor holds
    // it.
    editor->setTextClearingUndo(TextCodec::convertLineEndings(result, editor->lineEnding()));
    if (const std::optional<TextPos> bar = editor->find(QStringLiteral("|"), 0, 0, false)) {
        // The bar is deleted where it was found and the caret is left in its place.
        editor->deleteRange(bar->column, bar->line, bar->column + 1, bar->line);
        editor->moveCaret(bar->column, bar->line);
    }
    // The undo stack is cleared after the deletion, so the bar's removal cannot be undone.
    editor->clearUndoStack();
}

void installNewDocumentCommands(CommandDispatcher& dispatcher)
{
    CommandDispatcher* d = &dispatcher;
    // The dispatcher is captured by pointer, so it must outlive the command body.
    dispatcher.setBody(Cmd::NewDocument, [d](const QString&) {
        NewDocDialog dialog(shellMainWindow());
        DialogSeam::exec(&dialog);
        const QString result = dialog.strReturn();
        // Pending events are handled after the modal dialog returns and before its result is acted
        // on.
        QCoreApplication::processEvents();
        if (result == kNewDocHomeBuilder)
            d->skipRefocus();
        applyNewDocumentResult(result);
    });
    dispatcher.setBody(Cmd::ImportRtf, [](const QString&) { importRTF(); });
    dispatcher.setBody(Cmd::ImportText, [](const QString&) { importText(); });
}

} // namespace tw
