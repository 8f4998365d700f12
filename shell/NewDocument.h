#pragma once
// The new-document dialog `frmNewDoc` ("New HTML Document"), its built-in
// templates and recent-files tab, and the new-document command that acts on
// the dialog's choice.
#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;

namespace tw {

class CommandDispatcher;
class SourceView;

// One built-in template of the dialog's General tab.
struct DocumentTemplate {
    QString key;          // "BLANK", "GENERAL", "HTML4_0TRAN" ...
    QString name;         // first column
    QString description;  // second column and tooltip
    int largeIcon = 1;    // 1..5
    QString identifier;   // the declaration's identifier; empty for the blank one
};

// The seven templates in their order.
const QList<DocumentTemplate>& documentTemplates();

// A template's text as written (upper-case tags, CR LF between lines, the
// caret mark "|" on line 8); the blank one is the empty text.
QString templateText(const DocumentTemplate& entry);

// The product's web address in the generated pages' GENERATOR line: a
// setting, empty until one is configured.
QString productWebAddress();

// The dialog's results besides a template's text.
inline const QString kNewDocCancel = QStringLiteral("CANCEL");
inline const QString kNewDocHomeBuilder = QStringLiteral("HOME}PAGE}BUILDER");

class NewDocDialog : public QDialog {
    Q_OBJECT
public:
    explicit NewDocDialog(QWidget* owner = nullptr);

    // The choice, as the dialog leaves it: "CANCEL" until OK or Home Page
    // Builder is pressed.
    QString strReturn() const { return m_strReturn; }

    // Shows the selected template (description and source) in the dialog.
    void templateSelected();
    void ok();
    void cancel();
    void homePageBuilder();
    void previewHtml();
    // View of the template list: 0 large icons, 1 small icons, 2 details.
    void setListView(int button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fillRecent();

    QString m_strReturn;
    QTabWidget* m_tabs = nullptr;
    QTreeWidget* m_list = nullptr;
    QLabel* m_descriptionHelp = nullptr;
    SourceView* m_source = nullptr;
    QListWidget* m_recent = nullptr;
    QList<int> m_recentEntries;   // line n -> entry index
    QToolButton* m_viewButtons[3] = {};
};

// Acts on a result of the dialog: nothing for "CANCEL", the home-page
// builder, a recent file ("}" and its path), or a new untitled document
// holding the text with the caret at its first "|" (which is removed) and
// no undo history. At the open-document limit nothing is made.
void applyNewDocumentResult(const QString& result);

// Installs the new-document command (the dialog modally, then its result;
// the home-page branch leaves the focus alone) and the two import commands.
void installNewDocumentCommands(CommandDispatcher& dispatcher);

} // namespace tw
