#include "shell/commandbars/CommandBarControl.h"

#include "platform/ScreenArea.h"
#include "shell/commandbars/BandAreas.h"
#include "shell/commandbars/CustomizeDialog.h"
#include "shell/commandbars/MenuMnemonics.h"
#include "shell/commandbars/ToolIcons.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDockWidget>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcutEvent>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <algorithm>
#include <utility>

namespace tw {

namespace {

QString stripAccel(QString text)
{
    // "&&" is a literal ampersand; a single "&" marks the access key.
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

} // namespace

// Keeps a docking band's model in step with what the user does to it.
class BandWatcher : public QObject {
public:
    BandWatcher(CommandBarControl* control, CommandBand* band, QObject* parent)
        : QObject(parent), m_control(control), m_band(band) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CommandBarControl* m_control;
    CommandBand* m_band;
};

// ---------------------------------------------------------------- tool

CommandTool::CommandTool(CommandBarControl* control, int id, const QString& name)
    : m_control(control), m_action(new QAction(control)), m_name(name), m_id(id)
{
    m_action->setObjectName(name);
    m_action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(m_action, &QAction::triggered, control, [this] { m_control->toolTriggered(this); });
    updateText();
}

CommandTool::~CommandTool()
{
    delete m_action;
}

bool CommandTool::setName(const QString& name)
{
    if (name == m_name)
        return true;
    if (m_control->tool(name))
        return false;
    const QString old = m_name;
    m_name = name;
    m_action->setObjectName(name);
    m_control->toolRenamed(this, old);
    return true;
}

void CommandTool::setCaption(const QString& caption)
{
    m_caption = caption;
    updateText();
}

void CommandTool::setToolTip(const QString& tip)
{
    m_toolTip = tip;
    updateText();
}

void CommandTool::setDescription(const QString& text)
{
    m_description = text;
    m_action->setStatusTip(text);
}

void CommandTool::setEnabled(bool on)
{
    m_enabled = on;
    m_action->setEnabled(on);
}

void CommandTool::setChecked(bool on)
{
    m_checked = on;
    // Only a checked tool is checkable, so a click never ticks a tool by itself.
    if (on)
        m_action->setCheckable(true);
    m_action->setChecked(on);
    if (!on)
        m_action->setCheckable(false);
}

void CommandTool::setVisible(bool on)
{
    m_visible = on;
    m_action->setVisible(on);
}

void CommandTool::setDisplayStyle(int style)
{
    m_style = style;
    for (CommandBand* band : m_control->m_bands)
        if (band->kind() == BandKind::Toolbar && band->holds(m_name))
            band->rebuild();
}

void CommandTool::setShortcut(const QString& keys)
{
    m_shortcut = keys;
    m_control->assignShortcuts();
}

bool CommandTool::ownsShortcut() const
{
    const QKeySequence seq = CommandBarControl::keySequence(m_shortcut);
    return !seq.isEmpty() && m_control->m_shortcutOwners.value(seq[0].toCombined()) == this;
}

void CommandTool::setSubBand(const QString& band)
{
    m_subBand = band;
    m_control->attachSubBands();
}

void CommandTool::setPicturePath(const QString& path)
{
    m_picturePath = path;
    m_action->setIcon(m_control->iconFor(this));
}

void CommandTool::setPicture(const QIcon& icon)
{
    m_runtimePicture = icon;
    m_action->setIcon(m_control->iconFor(this));
}

QIcon CommandTool::picture() const
{
    return m_action->icon();
}

void CommandTool::setHostedWidget(QWidget* widget)
{
    if (m_hosted == widget)
        return;
    if (m_hosted) {
        m_hosted->hide();
        m_hosted->setParent(m_control->window());
    }
    m_hosted = widget;
    for (CommandBand* band : m_control->m_bands)
        if ((band->kind() == BandKind::Docking || band->kind() == BandKind::Child) && band->holds(m_name)) {
            band->rebuildHosted();
            break;
        }
}

void CommandTool::updateText()
{
    QString text = m_caption;
    if (!m_shortcut.isEmpty() && !ownsShortcut()) {
        // The key is shown but belongs to an earlier tool.
        const QKeySequence seq = CommandBarControl::keySequence(m_shortcut);
        text += QLatin1Char('\t') + (seq.isEmpty() ? m_shortcut : seq.toString(QKeySequence::NativeText));
    }
    m_action->setText(text);
    m_action->setIconText(stripAccel(m_caption));
    QString tip = m_toolTip.isEmpty() ? stripAccel(m_caption) : m_toolTip;
    m_action->setToolTip(tip.isEmpty() ? m_name : tip);
}

// ---------------------------------------------------------------- band

CommandBand::CommandBand(CommandBarControl* control, const QString& name, BandKind kind, CommandBand* parent)
    : m_control(control), m_name(name), m_kind(kind), m_parent(parent), m_caption(name)
{
    QMainWindow* window = control->window();
    switch (kind) {
    case BandKind::MenuBar:
        m_widget = window->menuBar();
        break;
    case BandKind::Toolbar: {
        auto* bar = new QToolBar(name, window);
        bar->setIconSize(QSize(16, 16));
        window->addToolBar(Qt::TopToolBarArea, bar);
        QObject::connect(bar->toggleViewAction(), &QAction::triggered, control, [this](bool on) {
            m_visible = on;
            if (!on)
                emit m_control->bandClosed(m_name);
        });
        m_widget = bar;
        break;
    }
    case BandKind::Popup: {
        auto* menu = new QMenu(name, window);
        QObject::connect(menu, &QMenu::aboutToShow, control, [this] { emit m_control->bandOpened(m_name); });
        m_widget = menu;
        break;
    }
    case BandKind::Docking: {
        auto* dock = new QDockWidget(name, window);
        // A floating band that is shown leaves the focus where it was.
        dock->setAttribute(Qt::WA_ShowWithoutActivating);
        m_content = new QWidget(dock);
        m_contentLayout = new QVBoxLayout(m_content);
        m_contentLayout->setContentsMargins(0, 0, 0, 0);
        dock->setWidget(m_content);
        dock->installEventFilter(new BandWatcher(control, this, dock));
        QObject::connect(dock->toggleViewAction(), &QAction::triggered, control, [this](bool on) {
            if (on)
                m_visible = true;
        });
        window->addDockWidget(Qt::LeftDockWidgetArea, dock);
        m_dock = BandDock::Left;
        m_widget = dock;
        break;
    }
    case BandKind::Child: {
        if (!parent->m_tabs) {
            parent->m_tabs = new QTabWidget(parent->m_content);
            parent->m_tabs->setObjectName(parent->m_name + QLatin1String("_tabs"));
            // Every tab's caption whole: the band is at least as wide as its tabs.
            parent->m_tabs->setUsesScrollButtons(false);
            parent->m_tabs->setElideMode(Qt::ElideNone);
            parent->rebuildHosted();
        }
        m_content = new QWidget;
        m_contentLayout = new QVBoxLayout(m_content);
        m_contentLayout->setContentsMargins(0, 0, 0, 0);
        parent->m_tabs->addTab(m_content, name);
        m_widget = m_content;
        break;
    }
    }
    if (m_widget && kind != BandKind::MenuBar)
        m_widget->setObjectName(name);
}

CommandBand::~CommandBand()
{
    if (m_control->m_windowGone)
        return;
    // Hosted windows belong to their owners, not to the band.
    for (CommandTool* t : m_tools)
        if (t->m_hosted && m_content && m_content->isAncestorOf(t->m_hosted)) {
            t->m_hosted->hide();
            t->m_hosted->setParent(m_control->window());
        }
    switch (m_kind) {
    case BandKind::MenuBar:
        if (m_widget)
            static_cast<QMenuBar*>(m_widget.data())->clear();
        break;
    case BandKind::Toolbar:
        if (m_widget) {
            m_control->window()->removeToolBar(toolBar());
            delete m_widget;
        }
        break;
    case BandKind::Popup:
        for (CommandTool* t : m_control->m_tools)
            if (t->m_action->menu() == menu())
                t->m_action->setMenu(static_cast<QMenu*>(nullptr));
        delete m_widget;
        break;
    case BandKind::Docking:
        if (m_widget) {
            m_control->window()->removeDockWidget(dockWidget());
            delete m_widget;
        }
        break;
    case BandKind::Child:
        if (m_parent && m_parent->m_tabs) {
            const int index = m_parent->m_tabs->indexOf(m_content);
            if (index >= 0)
                m_parent->m_tabs->removeTab(index);
        }
        delete m_content;
        break;
    }
}

QMenu* CommandBand::menu() const
{
    return m_kind == BandKind::Popup ? static_cast<QMenu*>(m_widget.data()) : nullptr;
}

QToolBar* CommandBand::toolBar() const
{
    return m_kind == BandKind::Toolbar ? static_cast<QToolBar*>(m_widget.data()) : nullptr;
}

QDockWidget* CommandBand::dockWidget() const
{
    return m_kind == BandKind::Docking ? static_cast<QDockWidget*>(m_widget.data()) : nullptr;
}

void CommandBand::setCaption(const QString& caption)
{
    m_caption = caption;
    switch (m_kind) {
    case BandKind::Toolbar:
    case BandKind::Docking:
        m_widget->setWindowTitle(caption);
        break;
    case BandKind::Popup:
        menu()->setTitle(caption);
        break;
    case BandKind::Child:
        if (m_parent && m_parent->m_tabs)
            m_parent->m_tabs->setTabText(m_parent->m_tabs->indexOf(m_content), caption);
        break;
    case BandKind::MenuBar:
        break;
    }
}

void CommandBand::setVisible(bool on)
{
    m_visible = on;
    switch (m_kind) {
    case BandKind::MenuBar:
    case BandKind::Toolbar:
        if (m_widget)
            m_widget->setVisible(on);
        break;
    case BandKind::Docking:
        if (m_widget) {
            m_widget->setVisible(on);
            // A docking band comes back at its own size, not Qt's guess.
            if (on)
                applyGeometry();
        }
        break;
    case BandKind::Child:
        if (m_parent && m_parent->m_tabs)
            m_parent->m_tabs->setTabVisible(m_parent->m_tabs->indexOf(m_content), on);
        break;
    case BandKind::Popup:
        if (!on && menu())
            menu()->hide();
        break;
    }
}

void CommandBand::setWidth(int twips)
{
    m_width = twips;
    applyGeometry();
}

void CommandBand::setHeight(int twips)
{
    m_height = twips;
    applyGeometry();
}

void CommandBand::setLeft(int twips)
{
    m_left = twips;
    applyGeometry();
}

void CommandBand::setTop(int twips)
{
    m_top = twips;
    applyGeometry();
}

void CommandBand::setDock(BandDock dock, int row)
{
    // Keep what the user arranged for the other toolbars.
    if (m_kind == BandKind::Toolbar)
        m_control->syncBarPlacement();
    m_dock = dock;
    m_row = std::max(0, row);
    m_wrap = 0;
    if (m_kind == BandKind::Docking) {
        QDockWidget* w = dockWidget();
        if (dock == BandDock::Floating) {
            w->setFloating(true);
        } else {
            w->setFloating(false);
            m_control->window()->addDockWidget(dockArea(dock), w);
        }
        applyGeometry();
    } else if (m_kind == BandKind::Toolbar) {
        m_control->placeBars();
    }
}

void CommandBand::setColumns(int columns)
{
    m_columns = std::max(0, columns);
    if (m_kind == BandKind::Popup)
        rebuild();
}

void CommandBand::applyGeometry()
{
    QDockWidget* dock = dockWidget();
    if (!dock && m_kind == BandKind::Popup && m_width > 0 && menu())
        menu()->setMinimumWidth(twipsToPixels(m_width));
    if (!dock)
        return;
    m_control->m_placing = true;
    if (dock->isFloating() && dock->isVisible()) {
        QSize size = m_width > 0 && m_height > 0 ? QSize(twipsToPixels(m_width), twipsToPixels(m_height)) : dock->size();
        placeFloating(dock, QPoint(twipsToPixels(m_left), twipsToPixels(m_top)), size);
    } else if (dock->isFloating()) {
        if (m_width > 0 && m_height > 0)
            dock->resize(twipsToPixels(m_width), twipsToPixels(m_height));
        dock->move(twipsToPixels(m_left), twipsToPixels(m_top));
    } else {
        const bool across = m_dock == BandDock::Left || m_dock == BandDock::Right;
        const int size = across ? m_width : m_height;
        if (size > 0)
            m_control->window()->resizeDocks({dock}, {twipsToPixels(size)}, across ? Qt::Horizontal : Qt::Vertical);
    }
    m_control->m_placing = false;
}

// A shown floating band at least as large as its content needs, whole on
// the screen that holds it (as far as the screen is large enough).
void CommandBand::placeFloating(QDockWidget* dock, QPoint topLeft, QSize size)
{
    size = size.expandedTo(dock->minimumSizeHint());
    // The window manager's frame around it, once it has one.
    const QRect frame = dock->frameGeometry();
    const QRect inner = dock->geometry();
    const QSize extra(frame.width() - inner.width(), frame.height() - inner.height());
    const QSize outer = size + extra;
    const QRect area = availableAreaAt(topLeft.x() + outer.width() / 2.0, topLeft.y() + outer.height() / 2.0);
    const QRect fitted = fitIntoArea(area, topLeft.x(), topLeft.y(), outer.width(), outer.height());
    dock->resize(fitted.size() - extra);
    dock->move(fitted.topLeft());
}

void CommandBand::keepOnScreen()
{
    QDockWidget* dock = dockWidget();
    if (!dock || !dock->isVisible() || !dock->isFloating())
        return;
    const bool placing = std::exchange(m_control->m_placing, true);
    placeFloating(dock, dock->pos(), dock->size());
    m_control->m_placing = placing;
    syncFromWidget();
}

void CommandBand::syncFromWidget()
{
    QDockWidget* dock = dockWidget();
    if (!dock || !dock->isVisible() || m_control->m_placing || !m_control->m_trackDocks)
        return;
    if (dock->isFloating()) {
        m_dock = BandDock::Floating;
        followPixels(m_left, dock->x());
        followPixels(m_top, dock->y());
    } else {
        m_dock = fromDockArea(m_control->window()->dockWidgetArea(dock));
    }
    followPixels(m_width, dock->width());
    followPixels(m_height, dock->height());
}

CommandTool* CommandBand::toolAt(int index) const
{
    return index >= 0 && index < int(m_tools.size()) ? m_tools[index] : nullptr;
}

QStringList CommandBand::toolNames() const
{
    QStringList names;
    for (CommandTool* t : m_tools)
        names << t->name();
    return names;
}

bool CommandBand::holds(const QString& toolName) const
{
    return std::any_of(m_tools.begin(), m_tools.end(), [&](CommandTool* t) { return t->name() == toolName; });
}

void CommandBand::removeAllTools()
{
    m_tools.clear();
    rebuild();
}

CommandTool* CommandBand::addTool(int id, const QString& name)
{
    CommandTool* tool = m_control->addTool(id, name);
    insertTool(tool, -1);
    return tool;
}

void CommandBand::insertTool(CommandTool* tool, int position)
{
    if (!tool)
        return;
    if (position < 0 || position > int(m_tools.size()))
        m_tools.push_back(tool);
    else
        m_tools.insert(m_tools.begin() + position, tool);
    rebuild();
}

CommandBand* CommandBand::childBand(const QString& name) const
{
    CommandBand* b = m_control->band(name);
    return b && b->m_parent == this ? b : nullptr;
}

QList<CommandBand*> CommandBand::childBands() const
{
    QList<CommandBand*> children;
    for (CommandBand* b : m_control->m_bands)
        if (b->m_parent == this)
            children << b;
    return children;
}

void CommandBand::rebuild()
{
    if (m_control->m_batchDepth > 0) {
        auto& dirty = m_control->m_dirtyBands;
        if (std::find(dirty.begin(), dirty.end(), this) == dirty.end())
            dirty.push_back(this);
        return;
    }
    switch (m_kind) {
    case BandKind::MenuBar: {
        auto* bar = static_cast<QMenuBar*>(m_widget.data());
        bar->clear();
        for (CommandTool* t : m_tools)
            t->isSeparator() ? (void)bar->addSeparator() : bar->addAction(t->action());
        break;
    }
    case BandKind::Toolbar: {
        QToolBar* bar = toolBar();
        bar->clear();
        for (CommandTool* t : m_tools) {
            if (t->isSeparator()) {
                bar->addSeparator();
                continue;
            }
            bar->addAction(t->action());
            if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(t->action()))) {
                button->setObjectName(m_name + QLatin1Char('_') + t->name());
                if (t->action()->menu())
                    button->setPopupMode(QToolButton::MenuButtonPopup);
                switch (t->displayStyle()) {
                case CommandTool::StyleTextOnly: button->setToolButtonStyle(Qt::ToolButtonTextOnly); break;
                case CommandTool::StyleIconOnly: button->setToolButtonStyle(Qt::ToolButtonIconOnly); break;
                case CommandTool::StyleIconAndText: button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon); break;
                default: button->setToolButtonStyle(t->action()->icon().isNull() ? Qt::ToolButtonTextOnly
                                                                                 : Qt::ToolButtonIconOnly);
                }
                if (t->width() > 0)
                    button->setMinimumWidth(twipsToPixels(t->width()));
            }
        }
        break;
    }
    case BandKind::Popup: {
        QMenu* m = menu();
        m->clear();
        std::vector<CommandTool*> rest;
        if (m_columns > 0) {
            // Pictures in a grid (a palette), the other tools below it.
            auto* grid = new QWidget;
            auto* layout = new QGridLayout(grid);
            layout->setContentsMargins(2, 2, 2, 2);
            layout->setSpacing(1);
            int n = 0;
            for (CommandTool* t : m_tools) {
                if (t->isSeparator() || t->action()->icon().isNull()) {
                    rest.push_back(t);
                    continue;
                }
                auto* button = new QToolButton(grid);
                button->setObjectName(m_name + QLatin1Char('_') + t->name());
                button->setDefaultAction(t->action());
                button->setAutoRaise(true);
                button->setIconSize(QSize(12, 12));
                QObject::connect(button, &QToolButton::triggered, m, &QMenu::close);
                layout->addWidget(button, n / m_columns, n % m_columns);
                ++n;
            }
            auto* holder = new QWidgetAction(m);
            holder->setDefaultWidget(grid);
            m->addAction(holder);
        } else {
            rest = m_tools;
        }
        for (CommandTool* t : rest)
            t->isSeparator() ? (void)m->addSeparator() : m->addAction(t->action());
        break;
    }
    case BandKind::Docking:
    case BandKind::Child:
        rebuildHosted();
        break;
    }
}

void CommandBand::rebuildHosted()
{
    if (!m_contentLayout)
        return;
    while (QLayoutItem* item = m_contentLayout->takeAt(0))
        delete item; // the widgets stay where they are
    for (CommandTool* t : m_tools) {
        QWidget* w = t->m_hosted;
        if (!w)
            continue;
        // A window lives in the first band that holds its tool.
        CommandBand* home = nullptr;
        for (CommandBand* b : m_control->m_bands)
            if ((b->m_kind == BandKind::Docking || b->m_kind == BandKind::Child) && b->holds(t->name())) {
                home = b;
                break;
            }
        if (home != this)
            continue;
        w->setParent(m_content);
        m_contentLayout->addWidget(w, 1);
        w->show();
    }
    if (m_tabs)
        m_contentLayout->addWidget(m_tabs, 1);
}

bool BandWatcher::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Close:
        // The band's close box or the window's band list.
        if (!m_control->m_placing) {
            m_band->m_visible = false;
            emit m_control->bandClosed(m_band->name());
        }
        break;
    case QEvent::Resize:
    case QEvent::Move:
        m_band->syncFromWidget();
        break;
    case QEvent::LayoutRequest:
        // The content asks for more room (a tab made, a wider row): the
        // band grows to it, and what grew past the screen's edge comes back.
        QTimer::singleShot(0, this, [band = m_band] { band->keepOnScreen(); });
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------- control

CommandBarControl::CommandBarControl(QMainWindow* window) : QObject(window), m_window(window)
{
    initToolIcons();
    qApp->installEventFilter(this);
}

CommandBarControl::~CommandBarControl()
{
    qApp->removeEventFilter(this);
    // Inside the window's own destruction its layout is gone already and
    // the bands' widgets go with the window.
    m_windowGone = m_window->layout() == nullptr;
    clear();
}

CommandBand* CommandBarControl::band(const QString& name) const
{
    return m_bandsByName.value(name);
}

CommandBand* CommandBarControl::addBand(const QString& name, BandKind kind, const QString& parent)
{
    if (CommandBand* existing = band(name))
        return existing;
    CommandBand* parentBand = nullptr;
    if (kind == BandKind::Child) {
        parentBand = band(parent);
        if (!parentBand || parentBand->kind() != BandKind::Docking)
            return nullptr;
    }
    if (kind == BandKind::MenuBar)
        for (CommandBand* b : m_bands)
            if (b->kind() == BandKind::MenuBar)
                return nullptr; // the window has one menu bar
    if (kind == BandKind::Toolbar)
        syncBarPlacement();
    auto* b = new CommandBand(this, name, kind, parentBand);
    m_bands.push_back(b);
    m_bandsByName.insert(name, b);
    if (kind == BandKind::Popup)
        attachSubBands();
    if (kind == BandKind::Toolbar)
        placeBars();
    return b;
}

void CommandBarControl::removeBand(const QString& name)
{
    CommandBand* b = band(name);
    if (!b)
        return;
    for (CommandBand* child : b->childBands())
        removeBand(child->name());
    m_bands.erase(std::find(m_bands.begin(), m_bands.end(), b));
    m_bandsByName.remove(name);
    std::erase(m_dirtyBands, b);
    delete b;
}

QList<CommandBand*> CommandBarControl::bands() const
{
    return QList<CommandBand*>(m_bands.begin(), m_bands.end());
}

CommandTool* CommandBarControl::tool(const QString& name) const
{
    return m_toolsByName.value(name);
}

CommandTool* CommandBarControl::toolAt(int index) const
{
    return index >= 0 && index < int(m_tools.size()) ? m_tools[index] : nullptr;
}

int CommandBarControl::indexOf(const QString& name) const
{
    for (int i = 0; i < int(m_tools.size()); ++i)
        if (m_tools[i]->name() == name)
            return i;
    return -1;
}

CommandTool* CommandBarControl::addTool(int id, const QString& name)
{
    if (CommandTool* existing = tool(name))
        return existing;
    auto* t = new CommandTool(this, id, name);
    // The window holds every action too, so a key works while the tool's
    // bands are hidden.
    m_window->addAction(t->action());
    m_tools.push_back(t);
    m_toolsByName.insert(name, t);
    return t;
}

void CommandBarControl::toolRenamed(CommandTool* tool, const QString& oldName)
{
    m_toolsByName.remove(oldName);
    m_toolsByName.insert(tool->name(), tool);
}

void CommandBarControl::setToolChecked(const QString& name, bool on)
{
    if (CommandTool* t = tool(name))
        t->setChecked(on);
}

bool CommandBarControl::toolChecked(const QString& name) const
{
    CommandTool* t = tool(name);
    return t && t->checked();
}

void CommandBarControl::setToolEnabled(const QString& name, bool on)
{
    if (CommandTool* t = tool(name))
        t->setEnabled(on);
}

void CommandBarControl::setToolVisible(const QString& name, bool on)
{
    if (CommandTool* t = tool(name))
        t->setVisible(on);
}

void CommandBarControl::setBandVisible(const QString& name, bool on)
{
    if (CommandBand* b = band(name))
        b->setVisible(on);
}

bool CommandBarControl::bandVisible(const QString& name) const
{
    CommandBand* b = band(name);
    return b && b->visible();
}

void CommandBarControl::toolTriggered(CommandTool* tool)
{
    // The program sets check marks itself; a click never toggles one.
    if (tool->m_action->isCheckable())
        tool->m_action->setChecked(tool->m_checked);
    emit toolClicked(tool->name());
}

QKeySequence CommandBarControl::keySequence(const QString& keys)
{
    QString text = keys.trimmed();
    if (text.isEmpty())
        return {};
    text.replace(QLatin1String("Control+"), QLatin1String("Ctrl+"), Qt::CaseInsensitive);
    const QKeySequence seq = QKeySequence::fromString(text, QKeySequence::PortableText);
    if (seq.isEmpty() || seq[0].key() == Qt::Key_unknown)
        return {};
    return QKeySequence(seq[0]);
}

void CommandBarControl::assignShortcuts()
{
    m_shortcutOwners.clear();
    for (CommandTool* t : m_tools) {
        const QKeySequence seq = keySequence(t->m_shortcut);
        if (!seq.isEmpty() && !m_shortcutOwners.contains(seq[0].toCombined())) {
            m_shortcutOwners.insert(seq[0].toCombined(), t);
            t->m_action->setShortcut(seq);
        } else {
            t->m_action->setShortcut(QKeySequence());
        }
    }
    for (CommandTool* t : m_tools)
        t->updateText();
}

void CommandBarControl::yieldDesignedKeys(QWidget* widget) const
{
    if (!widget)
        return;
    QList<QAction*> actions = widget->actions();
    actions += widget->findChildren<QAction*>();
    for (QAction* a : actions) {
        if (a->parent() == this)
            continue;
        QList<QKeySequence> kept;
        for (const QKeySequence& seq : a->shortcuts())
            if (seq.isEmpty() || !m_shortcutOwners.contains(seq[0].toCombined()))
                kept << seq;
        if (kept.size() != a->shortcuts().size())
            a->setShortcuts(kept);
    }
}

void CommandBarControl::attachSubBands()
{
    for (CommandTool* t : m_tools) {
        CommandBand* sub = t->m_subBand.isEmpty() ? nullptr : band(t->m_subBand);
        QMenu* menu = sub ? sub->menu() : nullptr;
        if (t->m_action->menu() != menu)
            t->m_action->setMenu(menu);
    }
}

QIcon CommandBarControl::iconFor(const CommandTool* tool) const
{
    if (!tool->m_runtimePicture.isNull())
        return tool->m_runtimePicture;
    if (!tool->m_picturePath.isEmpty())
        return toolIcon(tool->m_picturePath);
    return {};
}

void CommandBarControl::updateToolbarIcons()
{
    // Every tool shown on a toolbar has a picture; one without its own gets
    // a drawn one.
    for (CommandBand* b : m_bands) {
        if (b->kind() != BandKind::Toolbar)
            continue;
        for (CommandTool* t : b->m_tools)
            if (!t->isSeparator() && t->m_action->icon().isNull())
                t->m_action->setIcon(fallbackToolIcon(t->name(), stripAccel(t->caption())));
    }
}

void CommandBarControl::recalcLayout()
{
    attachSubBands();
    assignShortcuts();
    updateToolbarIcons();
    for (CommandBand* b : m_bands) {
        if (b->kind() == BandKind::Toolbar && b->toolBar()->isHidden() == b->m_visible)
            b->toolBar()->setVisible(b->m_visible);
        if (b->kind() == BandKind::Docking && b->dockWidget()->isHidden() == b->m_visible) {
            m_placing = true;
            b->dockWidget()->setVisible(b->m_visible);
            m_placing = false;
        }
    }
}

void CommandBarControl::refresh()
{
    for (CommandBand* b : m_bands)
        if (b->widget())
            b->widget()->update();
    if (m_window->menuBar())
        m_window->menuBar()->update();
}

void CommandBarControl::popupBand(const QString& name, const QPoint& globalPos)
{
    CommandBand* b = band(name);
    if (!b || !b->menu())
        return;
    b->menu()->popup(globalPos == QPoint(-1, -1) ? QCursor::pos() : globalPos);
}

int CommandBarControl::customize(int /*argument*/)
{
    CustomizeDialog dialog(*this, m_window);
    return dialog.run();
}

CommandBarControl::Batch::Batch(CommandBarControl& control) : m_control(control)
{
    ++m_control.m_batchDepth;
}

CommandBarControl::Batch::~Batch()
{
    if (--m_control.m_batchDepth > 0)
        return;
    const std::vector<CommandBand*> dirty = std::exchange(m_control.m_dirtyBands, {});
    for (CommandBand* b : dirty)
        b->rebuild();
}

void CommandBarControl::clear()
{
    while (!m_bands.empty()) {
        // Children first, so a docking band never outlives its tabs' bookkeeping.
        CommandBand* b = m_bands.back();
        removeBand(b->name());
    }
    for (CommandTool* t : m_tools) {
        if (t->m_hosted && !m_windowGone) {
            t->m_hosted->hide();
            t->m_hosted->setParent(m_window);
        }
        delete t;
    }
    m_tools.clear();
    m_toolsByName.clear();
    m_shortcutOwners.clear();
}

bool CommandBarControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && (event->type() == QEvent::Resize || event->type() == QEvent::Show) && !m_reflowPending) {
        m_reflowPending = true;
        QTimer::singleShot(0, this, [this] { reflowToolbars(); });
    }
    if (watched == m_window && event->type() == QEvent::Show && !m_trackDocks) {
        // The docking bands take their sizes once the window has laid itself
        // out; from then on they follow the user's resizing.
        QTimer::singleShot(0, this, [this] {
            for (CommandBand* b : m_bands)
                if (b->kind() == BandKind::Docking && b->m_visible)
                    b->applyGeometry();
            m_trackDocks = true;
        });
    }
    // The menu titles have the first claim on their Alt+letter keys.
    if (event->type() == QEvent::Shortcut && watched->isWidgetType()
        && openMenuByMnemonic(m_window, static_cast<QWidget*>(watched), *static_cast<QShortcutEvent*>(event)))
        return true;
    // The editing control claims many keys for its own bindings; inside this
    // window a key that a tool holds runs the tool instead.
    if (event->type() == QEvent::ShortcutOverride && watched->inherits("QsciScintilla")) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->window() == m_window) {
            auto* key = static_cast<QKeyEvent*>(event);
            const QKeyCombination combo(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key()));
            CommandTool* owner = m_shortcutOwners.value(combo.toCombined());
            if (owner && owner->m_action->isEnabled() && owner->m_action->isVisible()) {
                event->ignore();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tw
