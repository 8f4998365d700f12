#pragma once
// The dialog frame every builder repeats: the header band with icon and
// title, a body for the builder's own fields, one row of buttons along the
// bottom (Help at the left, the producing button and Cancel at the right),
// and the `changed` flag that a confirming Cancel reads.
//
// Keys: Escape does nothing and no button takes Enter unless a builder makes
// it the default; closing with the title-bar box hands back nothing.
#include <QDialog>
#include <QIcon>
#include <QString>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tw {

class BuilderDialog : public QDialog {
    Q_OBJECT
public:
    // The load step begins here: the library's result code goes back to ReturnNothing.
    BuilderDialog(const QString& formName, const QString& caption, int helpPage, QWidget* parent = nullptr);
    ~BuilderDialog() override;

    // The header band: title in the large font, the "Tarnwick Builder" line above it.
    void setBuilderTitle(const QString& title);
    void setHeaderCaptionShown(bool shown);
    void setBuilderIcon(const QIcon& icon);
    // The designed outer size of the form, in twips (15 per pixel).
    void setDesignSize(int widthTwips, int heightTwips);
    // Centred on the screen rather than on the window it was opened from.
    void setCentredOnScreen(bool onScreen) { m_centredOnScreen = onScreen; }
    // A sizeable border (still no minimise or maximise box), opening at the design size.
    void setResizable(bool resizable);
    // The field that has the caret when the dialog opens (else Qt's first in
    // the tab chain, which may be a tab bar or a button).
    void setFirstField(QWidget* field) { m_firstField = field; }

    // The builder lays out its own fields in here.
    QWidget* body() const { return m_body; }

    QPushButton* addLeftButton(const QString& objectName, const QString& text);
    QPushButton* addRightButton(const QString& objectName, const QString& text);
    // "&Help": the builder's help page under the program folder, through the help viewer.
    QPushButton* addHelpButton(const QString& objectName = QStringLiteral("cmdHelp"));
    // Sets ReturnNothing and closes; the result text keeps its value.
    QPushButton* addCancelButton(const QString& objectName, const QString& text = QStringLiteral("&Cancel"));
    // As Cancel, but after an edit it asks `prompt` (Yes/No, "Are you sure ?") first.
    QPushButton* addConfirmingCancelButton(const QString& objectName, const QString& prompt,
                                           const QString& text = QStringLiteral("&Cancel"));
    // The confirming Cancel's work, for Cancel buttons placed elsewhere (a wizard's stages).
    void cancelAfterAsking(const QString& prompt);

    int helpPage() const { return m_helpPage; }
    bool changed() const { return m_changed; }
    void setChanged(bool changed) { m_changed = changed; }
    // Any edit of the field (text boxes, combo text typed or set by code, check
    // and option boxes) sets `changed`; a pick from a combo box's list does not.
    void trackChanges(QWidget* field);
    // The box selects its whole text whenever it receives the focus.
    static void selectAllOnFocus(QLineEdit* box);

    // A closing button's work: the result code (and text) go to the library, the dialog closes.
    void finish(int returnType);
    void finish(int returnType, const QString& returnText);

    // Shows the dialog modally through the dialog seam; returns when it has closed.
    int run();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void centreOnScreen();

    QLabel* m_icon = nullptr;
    QLabel* m_header = nullptr;
    QLabel* m_title = nullptr;
    QWidget* m_body = nullptr;
    QHBoxLayout* m_left = nullptr;
    QHBoxLayout* m_right = nullptr;
    QSize m_designSize;
    QWidget* m_firstField = nullptr;
    int m_helpPage = 0;
    bool m_changed = false;
    bool m_centredOnScreen = false;
    bool m_resizable = false;
};

} // namespace tw
