#pragma once
// The toolbox's Tags tab `frmFloatTags`: a tag chosen from the tag database,
// its attributes ticked and filled in rows, and the start tag they make
// inserted, previewed or copied. The edit-tag command loads a tag from the
// document into the rows; colour and pick-list rows have a "..." popup.
#include "model/Colour.h"
#include "model/TagDatabase.h"
#include "model/TagReader.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;
class QTimer;

namespace tw {

class DocumentWindow;
class FollowedSpan;
class SourceView;

// "&Preview" hands the start tag here; the shell sets it to its preview.
std::function<void(QString& text)>& tagPalettePreview();

// The attribute kind a TypeCode gives a row.
enum class RowKind { Text, Colour, PickList };
RowKind rowKindOf(const std::optional<double>& typeCode);

// The pieces a pick list offers for a TypeValue; adds the closing "|" to
// the caller's text when it has none.
QStringList pickListItems(QString& typeValue);

// The colour a colour row's value shows: "#" dropped from the caller's
// text, six hex digits read as red, green, blue, anything else black.
Colour colourFromHex(QString& text);

class TagPalette : public QWidget {
    Q_OBJECT
public:
    explicit TagPalette(QWidget* parent = nullptr);
    ~TagPalette() override;

    // One attribute row; row 0 is the misc row.
    struct Row {
        QWidget* box = nullptr;
        QCheckBox* Check1 = nullptr;
        QLabel* Label3 = nullptr;   // name
        QLabel* Label15 = nullptr;  // Equals text
        QLineEdit* Text1 = nullptr;
        QPushButton* choice = nullptr;
        QLabel* Label7 = nullptr;   // colour swatch
        QString name;
        QString description;
        QString equals;
        // In an edited tag, for a row with an "=": the quote its value
        // stood in, or for a value new to the tag the quote the tag's
        // values use; a null character for none. Unset: the row's own.
        std::optional<QChar> quote;
        std::optional<double> typeCode;
        QString typeValue;
        Colour swatch = 0;
        RowKind kind = RowKind::Text;
    };

    void settag();
    void clearsetup();
    void drawsetup();
    void goclick(int itm);
    void consthtml();
    void vbcolorfromhex(QString& hxcolor, int indnum);
    void goFill();
    void Form_Resize();
    void Picture1_Resize();
    // Arms the one-shot fill; several arms before it runs give one fill.
    void armFill();
    // Told when another document becomes the active one: an edit of a tag
    // of the one before is put aside with that document, as the user left
    // it, and the rows are the chosen tag's, empty, so To Doc never writes
    // one document's tag into another; an edit the new one put aside comes
    // back.
    void activeDocumentChanged();

    QString curhtmlstr() const { return m_curhtmlstr; }
    int attrs() const { return m_attrs; }
    int curindex() const { return m_curindex; }
    int rowCount() const { return int(m_rows.size()); }
    const Row& row(int i) const { return m_rows[size_t(i)]; }
    bool fillPending() const;
    // The colour shown in the popup's preview.
    Colour previewColour() const { return m_gocol; }

    QWidget* Picture1 = nullptr;
    QComboBox* cmbotags = nullptr;
    QPushButton* cmdwizard = nullptr;
    QWidget* Picture2 = nullptr;
    QScrollBar* VScroll1 = nullptr;
    QWidget* attributes = nullptr;
    QWidget* Picture3 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* cmdMore = nullptr;
    QPushButton* cmdHide = nullptr;
    QWidget* Picture4 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* cmdHelp = nullptr;
    QTimer* Timer1 = nullptr;
    QFrame* colourpicker = nullptr;
    QLabel* gocol = nullptr;
    QLabel* Label8 = nullptr;
    QPushButton* btnmore = nullptr;
    QFrame* picklist = nullptr;
    QListWidget* List5 = nullptr;

    // Room for the tag list, the buttons and every row's name, equals text
    // and a value box of valueBoxWidth() beside its swatch and "..." button.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    int valueBoxWidth() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    void buildRowWidgets(int i);
    void layoutRow(int i);
    int nameLeft() const;
    int equalsWidth(const Row& r) const;
    int choiceWidth(const Row& r) const;
    int swatchWidth() const;
    void setRowNameColours(int i, bool selected);
    void rowTextChanged(int i);
    void rowTicked(int i);
    void rowKeyDown(int i, int key);
    void editMore(int i);
    void fillEditedTag();
    void typeAhead(const QString& typed);
    void toDoc();
    void preview();
    void toClipboard();
    void toggleDescription();
    void showTagHelp();
    bool editTagInPalette(const QString& listText);
    void bringTabToFront();
    int rowPitch() const;
    int rowOf(QObject* control) const;
    // The heights of the form's fixed parts, shared by its layout and its
    // minimum size: where the attribute area starts below the tag list, the
    // description pane (open or closed) with its buttons, the button row.
    struct FixedHeights {
        int areaTop;
        int paneButton;
        int pane;
        int buttonRow;
    };
    FixedHeights fixedHeights(bool paneOpen) const;
    // A button's width: as designed, or what its caption needs.
    int designedButtonWidth(const QPushButton* button) const;
    // Popups.
    void buildPopups();
    void openChoice(int i);
    void placePopups(QPushButton* button);
    void hoverSwatch(int k);
    void pickSwatch(int k);
    void showRowColourInPreview();
    void moreColours();
    void fillPickList(QString& typeValue);
    void setRowColour(int i, Colour colour);
    void focusValue(int i);
    void setScroll(int value);
    void attributesResized();

    TagDatabase m_db;
    QString m_customConnection;
    QStringList m_tagdesc;
    std::vector<Row> m_rows;
    // The tag the edit-tag command filled the rows from, and what the fill
    // put in them: To Doc writes anew only what the user changed since.
    struct EditedTag {
        ParsedTag tag;
        // Per attribute (token 1 on): the rows it filled; none for the misc row.
        std::vector<QList<int>> rowsOf;
        // Per row: the text the fill gave it, and whether it ticked it.
        std::vector<QString> filled;
        std::vector<bool> ticked;
    };
    std::optional<EditedTag> m_edited;
    // The edit-tag command met a tag the list does not hold: To Doc writes
    // nothing over the document's selection until the user chooses a tag.
    bool m_awaitingChoice = false;
    // An edit as the user left it, kept while its document is not the
    // active one.
    struct RowValue {
        QString text;
        bool ticked = false;
        std::optional<QChar> quote;
    };
    struct HeldEdit {
        int chosen = -1;
        std::vector<RowValue> rows;
        int selected = -1;
        int scroll = 0;
        std::optional<EditedTag> edited;
        bool awaitingChoice = false;
        bool fillToCome = false;
    };
    // The edit of each document that has one: the tag the command read, and
    // where it stands as the document's text changes.
    struct DocumentEdit {
        QPointer<FollowedSpan> place;
        ParsedTag parsed;
        std::optional<HeldEdit> held;
    };
    std::map<const QObject*, DocumentEdit> m_edits;
    // The document the rows are of: the active one as last told.
    QPointer<DocumentWindow> m_rowsDocument;
    // To Doc's own write over the tag touches nothing.
    bool m_writingEdit = false;
    // The edit of the document the rows are of, unless put aside.
    DocumentEdit* liveEdit();
    void holdEdit(DocumentEdit& edit);
    void resumeEdit(DocumentEdit& edit);
    // A change to the text of an edit's tag ends the edit. Typed by the
    // user there, the rows stay as left (To Doc writes them as a new tag at
    // the caret) and the status bar says so; otherwise they are the chosen
    // tag's, empty.
    void editedTagTouched(const QObject* document, bool typed);
    void endLiveEdit();
    // The views whose selection an ended edit left: once the change that
    // ended it is done, the caret alone stays.
    std::vector<QPointer<SourceView>> m_selectionsToDrop;
    void dropLeftSelections();
    QString editedTagText() const;
    QString attributeText(const Row& r) const;
    std::vector<QLabel*> m_swatches;
    QWidget* m_rowHost = nullptr;
    QString m_curhtmlstr;
    int m_attrs = 0;
    int m_lastclick = -1;
    int m_curindex = 0;
    int m_lastcolr = -1;
    bool m_choosingMore = false; // "More"'s picker or its message has the focus
    Colour m_gocol = 0;
    bool m_showDescription = false;
    int m_nameWidth = 0;
    int m_checkWidth = 0;
};

// The maker the tool-window table calls.
QWidget* makeTagPalette(QWidget* parent);

} // namespace tw
