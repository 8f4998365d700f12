#pragma once
// The main window's command bars: menu bar, menus, toolbars, pop-up bands
// and docking bands. A tool has one name in the whole control and one
// QAction, shown in every band that holds it, so a check mark, enabled state
// or visibility set through the name shows everywhere. Names are exact and
// case-sensitive. Sizes and positions are in twips, 15 to a logical pixel.
#include <QHash>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QDockWidget;
class QMainWindow;
class QMenu;
class QMenuBar;
class QTabWidget;
class QToolBar;
class QVBoxLayout;
class QWidget;

namespace tw {

class BandWatcher;
class CommandBarControl;
class CommandBand;

inline constexpr int kTwipsPerPixel = 15;
inline int twipsToPixels(int twips)
{
    const long long t = twips; // rounding must not overflow near the int limits
    return int((t >= 0 ? t + kTwipsPerPixel / 2 : t - kTwipsPerPixel / 2) / kTwipsPerPixel);
}
inline int pixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }
// A twips value kept unless the pixels really differ from it, so that
// reading a size back never drifts by the pixel rounding.
inline void followPixels(int& twips, int pixels)
{
    if (twipsToPixels(twips) != pixels)
        twips = pixelsToTwips(pixels);
}

// The tool that draws a separator line wherever a band lists it.
inline constexpr char kSeparatorTool[] = "miSeparator";

enum class BandKind {
    MenuBar,  // the window's menu bar
    Toolbar,  // a toolbar in one of the window's toolbar areas
    Popup,    // a menu, opened by a tool that names it or shown at the cursor
    Docking,  // a docking band that hosts windows (and may hold child bands)
    Child     // a tab of a docking band
};

// Where a toolbar or docking band stands.
enum class BandDock { Top, Bottom, Left, Right, Floating };

class CommandTool {
public:
    enum DisplayStyle { StyleDefault = 0, StyleTextOnly = 1, StyleIconOnly = 2, StyleIconAndText = 3 };

    QString name() const { return m_name; }
    // Renaming keeps the tool where it stands; false when the name is taken.
    bool setName(const QString& name);
    int id() const { return m_id; }
    void setId(int id) { m_id = id; }

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    QString toolTip() const { return m_toolTip; }
    void setToolTip(const QString& tip);
    QString description() const { return m_description; }
    void setDescription(const QString& text);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);
    bool checked() const { return m_checked; }
    void setChecked(bool on);
    bool visible() const { return m_visible; }
    void setVisible(bool on);

    QString tagText() const { return m_tag; }
    void setTagText(const QString& tag) { m_tag = tag; }
    // The text of an edit tool.
    QString text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }
    int width() const { return m_width; }
    void setWidth(int twips) { m_width = twips; }
    int displayStyle() const { return m_style; }
    void setDisplayStyle(int style);

    // "Ctrl+S", "Shift+F3", "Control+1". A key sequence works for the first
    // tool of the tool list that names it; the others only show the text.
    QString shortcut() const { return m_shortcut; }
    void setShortcut(const QString& keys);
    bool ownsShortcut() const;

    // The band this tool opens (a menu in a menu, a drop-down on a toolbar).
    QString subBand() const { return m_subBand; }
    void setSubBand(const QString& band);

    // A picture from a file or resource path (kept in the layout file), or one
    // made at run time (not kept).
    QString picturePath() const { return m_picturePath; }
    void setPicturePath(const QString& path);
    void setPicture(const QIcon& icon);
    QIcon picture() const;

    // A window shown inside the docking or child band that holds the tool.
    void setHostedWidget(QWidget* widget);
    QWidget* hostedWidget() const { return m_hosted; }

    // The one action behind every place the tool is shown.
    QAction* action() const { return m_action; }
    bool isSeparator() const { return m_name == QLatin1String(kSeparatorTool); }

private:
    friend class CommandBarControl;
    friend class CommandBand;
    CommandTool(CommandBarControl* control, int id, const QString& name);
    ~CommandTool();
    void updateText();

    CommandBarControl* m_control;
    QAction* m_action;
    QString m_name;
    int m_id = 0;
    QString m_caption;
    QString m_toolTip;
    QString m_description;
    bool m_enabled = true;
    bool m_checked = false;
    bool m_visible = true;
    QString m_tag;
    QString m_text;
    int m_width = 0;
    int m_style = StyleDefault;
    QString m_shortcut;
    QString m_subBand;
    QString m_picturePath;
    QIcon m_runtimePicture;
    QPointer<QWidget> m_hosted;
};

class CommandBand {
public:
    QString name() const { return m_name; }
    BandKind kind() const { return m_kind; }
    CommandBarControl* control() const { return m_control; }

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    bool visible() const { return m_visible; }
    void setVisible(bool on);

    // Twips. A docking band's width and height follow the user's resizing.
    int width() const { return m_width; }
    void setWidth(int twips);
    int height() const { return m_height; }
    void setHeight(int twips);
    int left() const { return m_left; }
    void setLeft(int twips);
    int top() const { return m_top; }
    void setTop(int twips);

    // Where a toolbar or docking band stands; toolbars of one area stand in
    // rows (0 at the window's outer edge), in the order they were added.
    // The row is the one the layout holds; a top row too long for the
    // window's width is shown broken over more lines (wrapLine).
    BandDock dock() const { return m_dock; }
    int row() const { return m_row; }
    int wrapLine() const { return m_wrap; }
    void setDock(BandDock dock, int row = 0);

    // A pop-up band with columns above 0 shows its tools that have a picture
    // as a grid of that many columns, then the others as menu entries.
    int columns() const { return m_columns; }
    void setColumns(int columns);

    // The band's tools, in order; separators are the tool "miSeparator".
    int toolCount() const { return int(m_tools.size()); }
    CommandTool* toolAt(int index) const;
    QStringList toolNames() const;
    bool holds(const QString& toolName) const;
    void removeAllTools();
    // Adds a tool to the control (or takes the one of that name) and shows it
    // at the end of this band.
    CommandTool* addTool(int id, const QString& name);
    // Shows an existing tool at a position (-1: at the end).
    void insertTool(CommandTool* tool, int position = -1);

    // The tabs of a docking band.
    CommandBand* childBand(const QString& name) const;
    QList<CommandBand*> childBands() const;
    CommandBand* parentBand() const { return m_parent; }

    // QMenuBar, QToolBar, QMenu, QDockWidget or the tab page.
    QWidget* widget() const { return m_widget; }
    QMenu* menu() const;
    QToolBar* toolBar() const;
    QDockWidget* dockWidget() const;

private:
    friend class CommandBarControl;
    friend class CommandTool;
    friend class BandWatcher;
    CommandBand(CommandBarControl* control, const QString& name, BandKind kind, CommandBand* parent);
    ~CommandBand();
    void rebuild();
    void rebuildHosted();
    void applyGeometry();
    static void placeFloating(QDockWidget* dock, QPoint topLeft, QSize size);
    void keepOnScreen();
    void syncFromWidget();

    CommandBarControl* m_control;
    QString m_name;
    BandKind m_kind;
    CommandBand* m_parent;
    QString m_caption;
    bool m_visible = true;
    int m_width = 0;
    int m_height = 0;
    int m_left = 0;
    int m_top = 0;
    BandDock m_dock = BandDock::Top;
    int m_row = 0;
    int m_wrap = 0; // the line within its row where the window's width put it
    int m_columns = 0;
    std::vector<CommandTool*> m_tools;
    QPointer<QWidget> m_widget;
    QWidget* m_content = nullptr;  // docking and child bands: where hosted windows go
    QVBoxLayout* m_contentLayout = nullptr;
    QTabWidget* m_tabs = nullptr;  // docking band with child bands
};

class CommandBarControl : public QObject {
    Q_OBJECT
public:
    explicit CommandBarControl(QMainWindow* window);
    ~CommandBarControl() override;

    QMainWindow* window() const { return m_window; }

    // ---- bands ----
    CommandBand* band(const QString& name) const;
    // A child band is added to the docking band named parent. Adding a name
    // that exists answers the band that has it.
    CommandBand* addBand(const QString& name, BandKind kind = BandKind::Popup, const QString& parent = QString());
    void removeBand(const QString& name);
    // Every band in the order it was added; a child band follows its parent.
    QList<CommandBand*> bands() const;

    // ---- tools: the tool list holds every tool once ----
    CommandTool* tool(const QString& name) const;
    CommandTool* toolAt(int index) const;
    int toolCount() const { return int(m_tools.size()); }
    int indexOf(const QString& name) const;
    // Adding a name that exists answers the tool that has it.
    CommandTool* addTool(int id, const QString& name);

    // By name; an unknown name does nothing (and reads as false).
    void setToolChecked(const QString& name, bool on);
    bool toolChecked(const QString& name) const;
    void setToolEnabled(const QString& name, bool on);
    void setToolVisible(const QString& name, bool on);
    void setBandVisible(const QString& name, bool on);
    bool bandVisible(const QString& name) const;

    // Applies band visibility, places and sizes and the keyboard shortcuts
    // after bands or tools changed.
    void recalcLayout();
    // Puts the toolbars of the top area in one row (the first start's
    // layout). A top row is shown broken where it does not fit the window's
    // width, and whole again when it fits; the rows themselves change only
    // when the user moves a bar.
    void flowToolbars();
    // Redraws every band.
    void refresh();

    // Shows a pop-up band at a screen position (the cursor when none).
    void popupBand(const QString& name, const QPoint& globalPos = QPoint(-1, -1));

    // The whole layout in our own text format. Saving the same layout twice
    // gives the same bytes. Reading keeps what reads: a damaged record is
    // left out and a damaged value takes its default (each noted in damage);
    // places off the screens are moved onto one. A file that is not a layout
    // or holds no menu bar that reads is refused (false, the reason in error)
    // and leaves the control as it was.
    bool saveLayout(const QString& path, QString* error = nullptr);
    // `read` takes the file's bytes as read (none when it could not be).
    bool loadLayout(const QString& path, QString* error = nullptr, QStringList* damage = nullptr,
                    std::optional<QByteArray>* read = nullptr);
    QByteArray layoutText();
    bool setLayoutText(const QByteArray& text, QString* error = nullptr, QStringList* damage = nullptr);
    static constexpr int kLayoutFormatVersion = 1;

    // The dialog that shows and hides tools and bands ("frmCustomize").
    // Answers the dialog's result code.
    int customize(int argument = 0);

    // Set when the document tools are enabled.
    void setDocumentToolsEnabled(bool on) { m_documentTools = on; }
    bool documentToolsEnabled() const { return m_documentTools; }

    // Removes every band and tool.
    void clear();

    // While a batch is open, a band whose tools change is rebuilt once, when
    // the last batch closes, not after every change (a band's widgets are
    // made anew on each rebuild). Nothing may read band widgets meanwhile.
    class Batch {
    public:
        explicit Batch(CommandBarControl& control);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        CommandBarControl& m_control;
    };

    // Takes from a widget's own actions (a document window's system menu, for
    // one) every key that a tool holds, so that the tool's key is not ambiguous.
    void yieldDesignedKeys(QWidget* widget) const;

    // The key sequence of a shortcut text ("Control+1" reads as Ctrl+1).
    static QKeySequence keySequence(const QString& keys);

signals:
    void toolClicked(const QString& toolName);
    // A menu is about to open; its tools may be rebuilt here and show at once.
    void bandOpened(const QString& bandName);
    // The user closed a toolbar or docking band.
    void bandClosed(const QString& bandName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class CommandTool;
    friend class CommandBand;
    friend class BandWatcher;
    void toolTriggered(CommandTool* tool);
    void toolRenamed(CommandTool* tool, const QString& oldName);
    void assignShortcuts();
    void placeBars();
    void attachSubBands();
    void syncBarPlacement();
    // Breaks the top rows where they do not fit the window; true when a
    // bar's line changed.
    bool flowRows();
    void reflowToolbars();
    QIcon iconFor(const CommandTool* tool) const;
    void updateToolbarIcons();

    QMainWindow* m_window;
    std::vector<CommandTool*> m_tools;
    QHash<QString, CommandTool*> m_toolsByName;
    std::vector<CommandBand*> m_bands; // every band, children included
    QHash<QString, CommandBand*> m_bandsByName;
    QHash<int, CommandTool*> m_shortcutOwners; // combined key -> tool
    bool m_documentTools = true;
    bool m_placing = false;
    bool m_windowGone = false;
    bool m_trackDocks = false; // docking bands follow the user once the window is shown
    int m_batchDepth = 0;
    bool m_reflowPending = false;
    int m_flowedWidth = -1; // the window width the top toolbars' rows were last fitted to
    std::vector<CommandBand*> m_dirtyBands; // to rebuild when the batch closes
};

} // namespace tw
