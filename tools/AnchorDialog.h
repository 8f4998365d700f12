#pragma once
// The anchor dialog `frmInsertAnchor` and the command that inserts the
// anchor tag it names.
#include <QDialog>
#include <QString>
#include <optional>

class QLineEdit;
class QPushButton;
class QLabel;

namespace tw {

class AnchorDialog : public QDialog {
    Q_OBJECT
public:
    explicit AnchorDialog(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command4 = nullptr; // "...": a file's name as the anchor name
    QPushButton* cmdHelp = nullptr;
    QPushButton* Command1 = nullptr; // OK
    QPushButton* Command2 = nullptr; // Cancel

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose();
    void cancel();
    void chooseFile();
};

// Shows AnchorDialog modally over the owner; answers the typed name,
// nothing when it was cancelled.
std::optional<QString> showInsertAnchor(QWidget* owner = nullptr);
// The anchor's name as typed, without a leading "#".
QString anchorName(const QString& typed);
// Asks for an anchor name and inserts <a name="name"> (the "<a name=" part
// in the tag case) at the caret or over the selection, marked changed. The
// name is written without a leading "#"; an empty name inserts nothing.
void goInsertAnchor();

} // namespace tw
