/*
 * Builds the black command bar. It holds a command field and a Run button that emit
 * commandRequested, a close button that emits closeRequested, and a list that mirrors a
 * dispatcher's history. followHistory copies that history once, then keeps the list in step
 * through the dispatcher's removed, appended and selection signals, so list rows and history
 * entries share indices. A single click copies an entry into the field and a double click runs it.
 * The field selects all its text on focus and after a run, so the next command typed replaces the
 * last.
 */
#include "shell/CommandEntry.h"

#include "shell/CommandDispatcher.h"
#include "shell/commandbars/CommandBarControl.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

namespace tw {

namespace {

// The close glyph in the bar's own text colour: the style draws it for
// light title bars, dark on the black bar in a light palette.
QIcon closeGlyph(const QStyle* style, const QSize& size, const QColor& ink)
{
    // SourceIn keeps only the glyph's alpha and paints ink through it, so every visible pixel of
    // the style's close icon becomes ink, whatever colour the style drew it in.
    QPixmap glyph = style->standardIcon(QStyle::SP_TitleBarCloseButton).pixmap(size);
    QPainter p(&glyph);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(glyph.rect(), ink);
    p.end();
    return QIcon(glyph);
}

} // namespace

CommandEntry::CommandEntry()
{
    setObjectName(QStringLiteral("picMacroEnter"));
    setAutoFillBackground(true);
    // The frame fills its own background (autoFillBackground) with the Window colour, so setting
    // Window to black is what paints the bar black.
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, Qt::white);
    setPalette(black);
    setFixedHeight(twipsToPixels(1155));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 4, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    auto* commandLabel = new QLabel(QStringLiteral("Command :"), this);
    commandLabel->setObjectName(QStringLiteral("lblCommand"));
    auto* historyLabel = new QLabel(QStringLiteral("History :"), this);
    historyLabel->setObjectName(QStringLiteral("lblHistory"));
    for (QLabel* l : {commandLabel, historyLabel}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(p);
    }

    m_macroinput = new QLineEdit(this);
    m_macroinput->setObjectName(QStringLiteral("macroinput"));
    // The command field takes the platform's tooltip base and text colours instead of the bar's
    // white on black.
    QPalette tip = m_macroinput->palette();
    tip.setColor(QPalette::Base, QToolTip::palette().color(QPalette::ToolTipBase));
    tip.setColor(QPalette::Text, QToolTip::palette().color(QPalette::ToolTipText));
    m_macroinput->setPalette(tip);
    commandLabel->setBuddy(m_macroinput);
    m_macroinput->installEventFilter(this);
    // One handler for Enter and for Run: both emit the field's current text as it stands, empty
    // text included.
    const auto runInput = [this] { run(m_macroinput->text()); };
    connect(m_macroinput, &QLineEdit::returnPressed, this, runInput);

    m_macros = new QListWidget(this);
    m_macros->setObjectName(QStringLiteral("macros"));
    QPalette history = m_macros->palette();
    history.setColor(QPalette::Base, Qt::black);
    history.setColor(QPalette::Text, Qt::yellow);
    m_macros->setPalette(history);
    // A single click only fills the command field; nothing runs until Enter, Run or a double
    // click.
    connect(m_macros, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (item)
            m_macroinput->setText(item->text());
    });
    connect(m_macros, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (item)
            run(item->text());
    });

    auto* runcommand = new QPushButton(QStringLiteral("&Run"), this);
    runcommand->setObjectName(QStringLiteral("runcommand"));
    runcommand->setAutoDefault(false);
    connect(runcommand, &QPushButton::clicked, this, runInput);

    auto* imgCloseMac = new QToolButton(this);
    imgCloseMac->setObjectName(QStringLiteral("imgCloseMac"));
    imgCloseMac->setAutoRaise(true);
    // Under the mouse the button rises in a grey the white glyph reads on.
    QPalette raised = imgCloseMac->palette();
    raised.setColor(QPalette::Button, QColor(0x50, 0x50, 0x50));
    raised.setColor(QPalette::ButtonText, Qt::white);
    imgCloseMac->setPalette(raised);
    imgCloseMac->setIconSize(QSize(10, 10));
    imgCloseMac->setIcon(closeGlyph(style(), imgCloseMac->iconSize(), Qt::white));
    // NoFocus keeps a click on the close button from taking the focus away from the command field
    // or the editor.
    imgCloseMac->setFocusPolicy(Qt::NoFocus);
    connect(imgCloseMac, &QToolButton::clicked, this, &CommandEntry::closeRequested);

    // Row 0 holds the label, field, Run and close button; row 1 holds the history label and the
    // list, which spans columns 1 to 3. Stretch on column 1 and row 1 gives spare width to the
    // field and spare height to the list.
    grid->addWidget(commandLabel, 0, 0);
    grid->addWidget(m_macroinput, 0, 1);
    grid->addWidget(runcommand, 0, 2);
    grid->addWidget(imgCloseMac, 0, 3, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(historyLabel, 1, 0, Qt::AlignTop);
    grid->addWidget(m_macros, 1, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    // Needs m_macros to exist already; the bar then starts hidden.
    useDesktopScrollBars();
    hide();
}

void CommandEntry::useDesktopScrollBars()
{
    // The history's scroll bars take the desktop's colours, not the bar's
    // white on black: its arrows are drawn in the text colour on the button
    // colour, white on light grey in a light palette.
    const QPalette desktop = QApplication::palette();
    // For both scroll bars, the listed roles are copied from the application palette in all three
    // colour groups; roles not listed, such as Base, keep the list's own colours.
    for (QScrollBar* bar : {m_macros->verticalScrollBar(), m_macros->horizontalScrollBar()}) {
        QPalette p = bar->palette();
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            for (QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Button,
                                             QPalette::ButtonText, QPalette::Light, QPalette::Midlight,
                                             QPalette::Mid, QPalette::Dark, QPalette::Shadow})
                p.setColor(group, role, desktop.color(group, role));
        bar->setPalette(p);
    }
}

bool CommandEntry::event(QEvent* event)
{
    // The base class handles the event first, and its result is returned unchanged; only an
    // application palette change then recolours the scroll bars from the new desktop palette.
    const bool done = QFrame::event(event);
    if (event->type() == QEvent::ApplicationPaletteChange)
        useDesktopScrollBars();
    return done;
}

void CommandEntry::followHistory(CommandDispatcher* dispatcher)
{
    // Only the old dispatcher's connections to this bar are cut. m_followed is a QPointer, so a
    // dispatcher already destroyed reads as null and is skipped.
    if (m_followed)
        disconnect(m_followed, nullptr, this, nullptr);
    m_followed = dispatcher;
    m_macros->clear();
    if (!dispatcher)
        return;
    // The list starts as a whole copy of the history, so the indices the later signals carry name
    // the same rows.
    m_macros->addItems(dispatcher->history());
    m_macros->setCurrentRow(dispatcher->selectedHistoryIndex());
    connect(dispatcher, &CommandDispatcher::historyEntryRemoved, this, [this](int index) {
        // takeItem hands the row over, and it is deleted here; an index with no row gives null,
        // and deleting null does nothing.
        delete m_macros->takeItem(index);
    });
    connect(dispatcher, &CommandDispatcher::historyEntryAppended, this,
            [this](const QString& entry) { m_macros->addItem(entry); });
    connect(dispatcher, &CommandDispatcher::historySelectionChanged, this, [this](int index) {
        m_macros->setCurrentRow(index);
        // Scrolls only when the index names an existing row.
        if (QListWidgetItem* item = m_macros->item(index))
            m_macros->scrollToItem(item);
    });
}

void CommandEntry::run(const QString& command)
{
    // The dispatcher hands the keys to the document unless the command's
    // row keeps them where they are.
    emit commandRequested(command);
    // Kept in the bar: the next command typed replaces this one.
    if (m_macroinput->hasFocus())
        m_macroinput->selectAll();
}

bool CommandEntry::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_macroinput && event->type() == QEvent::FocusIn) {
        // After the focus event itself, which would undo the selection.
        QTimer::singleShot(0, m_macroinput, &QLineEdit::selectAll);
    }
    // The event is never consumed here: the focus-in still reaches the field, and the queued
    // selectAll runs after it.
    return QFrame::eventFilter(watched, event);
}

} // namespace tw
