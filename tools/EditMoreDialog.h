#pragma once
// `frmEditMore`: one attribute value in a wide one-line box, for values too
// long for their row in the Tags tab.
#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace tw {

// What the dialog leaves when it was not closed with "&OK".
inline const QString kEditMoreCancel = QStringLiteral("VELMOR278723CANCEL");

class EditMoreDialog : public QDialog {
    Q_OBJECT
public:
    // `strReturn` is the value to edit.
    explicit EditMoreDialog(const QString& strReturn, QWidget* parent = nullptr);

    // The edited value after "&OK", else the cancel marker.
    QString strReturn() const { return m_strReturn; }

    QLineEdit* txtInformation = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_strReturn;
};

// Shows the dialog modally over owner, starting from `value`; answers the
// edited value or kEditMoreCancel.
QString showEditMore(const QString& value, QWidget* owner = nullptr);

} // namespace tw
