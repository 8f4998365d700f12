#pragma once
// The colour editing panel: red, green and blue held by the three spin bars
// VScroll2, set from swatches, the palette picture, the named colours, the
// mirror bars and the text boxes; refreshColour rewrites every display from
// the three values. Compiled into each user on its own (no shared state).
#include <QImage>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <QHash>
#include <vector>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTabWidget;
class QTreeWidget;
class QVBoxLayout;

namespace tw {

class PanelSwatch;

class ColourPanel : public QWidget {
public:
    struct NamedColour {
        QString name;
        QString code; // as the table holds it, meant to be six hex digits
    };

    enum class Style { Picker, Tab };

    // The named colours' rows hold their swatch colour in the first column's data.
    static constexpr int kSwatchRole = Qt::UserRole;

    explicit ColourPanel(QWidget* parent = nullptr, Style style = Style::Picker);
    Style style() const { return m_style; }
    // The tab's column of buttons under "<<< &Add to Custom"; null in the picker.
    QVBoxLayout* commandColumn() const { return m_commands; }

    int component(int i) const;
    // Sets the spin bars as the load and the swatch rules do.
    void setComponents(int red, int green, int blue);
    // The preview's colour (0x00BBGGRR).
    qint32 previewColour() const { return m_preview; }
    void setPreviewColour(qint32 colour);
    void setOldColour(qint32 colour);

    std::array<qint32, 10> userColours() const;
    void setUserColours(const std::array<qint32, 10>& colours);

    // Fills the named-colour list (rows in name order) and the name lookup.
    void setNamedColours(const std::vector<NamedColour>& colours);

    void refreshColour();

    // The rules, reachable by the events of the panel's controls.
    void decimalRule(int i);
    void hexRule();
    void colourValueRule();
    void swatchRule(qint32 colour);
    void listRule();
    void addToCustom();

    // A double-click that picks the colour (its first click has made it current).
    std::function<void()> onChosen;

    // The palette picture, drawn once per process.
    static const QImage& palette();
    // The number a text starts with, as the old Val read it: blanks anywhere
    // skipped, 0 when it starts with no number, rounded half to even.
    static double leadingNumber(const QString& text);

    std::array<QScrollBar*, 3> VScroll2{};
    std::array<QScrollBar*, 3> VScroll3{};
    std::array<QScrollBar*, 3> HScroll1{};
    std::array<QLineEdit*, 3> Text3{};
    std::array<QLineEdit*, 3> Text2{};
    std::array<QLabel*, 3> Label7{};
    QLineEdit* Text4 = nullptr;
    QLabel* Label18 = nullptr;
    QLabel* Label19 = nullptr;
    QLabel* Label2 = nullptr;
    QTreeWidget* ListView1 = nullptr;
    QTabWidget* vsIndexTab1 = nullptr;
    QPushButton* Command2 = nullptr;   // "<<< &Add to Custom" (named Command9 on the tab)
    PanelSwatch* pickcolour = nullptr; // the preview (named Picture8 on the tab)
    PanelSwatch* oldcol = nullptr;
    PanelSwatch* picCColHov = nullptr;
    QLabel* picPallett = nullptr;
    std::array<PanelSwatch*, 35> Label6{};
    std::array<PanelSwatch*, 10> Label11{};
    std::array<PanelSwatch*, 5> Picture5{};
    std::array<QLabel*, 5> Label4{};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeControls();
    void arrangePicker();
    void arrangeTab();
    void wireControls();
    QGridLayout* basicGrid();
    QVBoxLayout* userColumn();
    QGridLayout* editorGrid();
    void onBarChanged(int i, int value);
    void hover(qint32 colour);
    void takeColourValue(qint32 colour);
    void fitListColumns();

    Style m_style = Style::Picker;
    QVBoxLayout* m_commands = nullptr;
    qint32 m_preview = 0xFFFFFF;
    QHash<QString, QString> m_names; // upper-case code -> first name
};

// A flat box of one colour that reports clicks, double-clicks and hovering.
class PanelSwatch : public QWidget {
public:
    explicit PanelSwatch(QWidget* parent = nullptr);
    qint32 colour() const { return m_colour; }
    void setColour(qint32 colour);
    void setBordered(bool bordered) { m_bordered = bordered; update(); }

    std::function<void()> onClick;
    std::function<void()> onDoubleClick;
    std::function<void()> onHover;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    qint32 m_colour = 0xFFFFFF;
    bool m_bordered = false;
};

} // namespace tw
