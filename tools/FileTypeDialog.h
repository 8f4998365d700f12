#pragma once
// `frmFileType` ("File Type"): one entry of the file-type list, a
// description and its ";"-separated patterns, edited on its own.
#include <QDialog>
#include <QLatin1StringView>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tw {

// What strReturn() holds after Cancel or the title-bar close box.
inline constexpr QLatin1StringView kFileTypeCancel{"$*&$%883"};

class FileTypeDialog : public QDialog {
    Q_OBJECT
public:
    // entry: the entry to edit, or "" for a new one.
    explicit FileTypeDialog(const QString& entry, QWidget* parent = nullptr);

    // The edited entry after OK, else kFileTypeCancel.
    QString strReturn() const { return m_strReturn; }

    QGroupBox* Frame1 = nullptr;
    QLabel* lblDescription = nullptr;
    QLineEdit* txtFileTypeDesctipion = nullptr;
    QLabel* lblExtentions = nullptr;
    QLabel* lblHint = nullptr;
    QLineEdit* txtExtentions = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ok();

    QString m_strReturn;
};

// The refusal of OK for a description or pattern list that is empty or
// holds "|" or a control character (which would break the entry's line in
// filetypes.dat); empty when both are fine.
QString fileTypeEntryProblem(const QString& description, const QString& extensions);

// Shows the window modally through the dialog seam; its strReturn().
QString editFileType(const QString& entry, QWidget* owner = nullptr);

} // namespace tw
