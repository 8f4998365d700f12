#pragma once
// The toolbox's Custom tab "frmFloatCustom": the snippet groups in a drop-down
// list, the chosen group's snippets in a list. A double click wraps the
// active document's selection in a snippet, a snippet drags out as text,
// text dropped on the list opens the snippet editor with it, and "Modify"
// opens the editor.
#include <QListWidget>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QMimeData;
class QPushButton;

namespace tw {

class SnippetDatabase;

// The snippet list: drags its chosen snippet out, takes text dropped on it.
class SnippetList : public QListWidget {
    Q_OBJECT
public:
    explicit SnippetList(QWidget* parent = nullptr);

    // The data a drag of the chosen snippet carries: begin and end as plain text.
    std::function<QMimeData*()> dragData;
    // Called (after the drop has ended) with the plain text dropped on the list.
    std::function<void(const QString&)> textDropped;

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

class FloatCustom : public QWidget {
    Q_OBJECT
public:
    explicit FloatCustom(QWidget* parent = nullptr);
    ~FloatCustom() override;

    // Reloads the groups and the items of the group at position myCurrID
    // (from 0; negative: no group chosen). A position past the last group
    // becomes 0, in the caller's variable too.
    Q_INVOKABLE void CustomRefresh(int& myCurrID);

    QWidget* picCustom = nullptr;
    QComboBox* comCustCat = nullptr;
    QPushButton* comModify = nullptr;
    SnippetList* lstCustom = nullptr;
    // Parallel to lstCustom: each item's begin and end texts.
    QStringList lstTagLeft;
    QStringList lstTagRight;
    // Parallel to comCustCat: each group's Type_ID.
    QStringList lstCustIndex;

    // The snippet editor over this tab, with `text` for its begin box; then
    // the tab reloads the group it shows.
    void openEditor(const QString& text);
    // What a drag of the item at `row` carries (begin + end).
    QString dragText(int row) const;
    // The designed minimum width, so that its host never cuts it off.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Opens the file when it is not open; with `report`, a failure is a
    // load step's message.
    bool ensureOpen(bool report);
    void refresh(int& position, bool report);
    void loadStepFailed(int number, const QString& description);

    std::unique_ptr<SnippetDatabase> m_db;
    bool myIsLoading = false;
    bool m_loading = false;
};

// The tab for the tool-window factory.
QWidget* makeFloatCustom(QWidget* parent);
// The group text the live Custom tab shows ("" without a tab).
QString customTabGroupText();

} // namespace tw
