#pragma once
// The folder picker `frmBrowserFolder` ("Browse for Folder"): a drive list
// of the mounted file systems and a folder list. The caller hands it the
// start folder (ending with "/") and gets back the chosen folder (ending
// with "/") or kFolderCancel.
#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace tw {

inline constexpr QLatin1StringView kFolderCancel{"jsjsnjSJSVELMORSJXXX"};

// The mounted file systems a user keeps files on, by their mount folders
// (pseudo file systems such as /proc and /sys left out), in path order.
QStringList pickerVolumes();
// The mount folder among volumes that holds path (the longest that is a
// prefix of it); "/" when none does.
QString volumeOf(const QString& path, const QStringList& volumes);
// Where a start folder is shown: the folder itself, else its nearest
// existing parent, else the home folder. No trailing "/" (except "/").
QString startingFolder(const QString& folder);

class FolderPickerDialog : public QDialog {
    Q_OBJECT
public:
    // start: the start folder as strReturn holds it.
    explicit FolderPickerDialog(const QString& start, QWidget* parent = nullptr);

    QComboBox* Drive1 = nullptr;
    QListWidget* Dir1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdClose = nullptr;

    // The folder the folder list shows (no trailing "/", except "/").
    QString folder() const { return m_folder; }
    // Moves the folder list to a folder (as a double-click on it would).
    void openFolder(const QString& path);
    // Moves to the volume with that mount folder, as a pick in the drive list.
    void chooseDrive(const QString& root);
    // The result: the chosen folder with "/", or kFolderCancel.
    QString strReturn() const { return m_strReturn; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void driveChanged(int index);
    void fillFolders();
    void selectDrive(const QString& root);

    QString m_folder;
    QString m_strReturn;
    QString m_drive;
};

// Shows the picker modally through the dialog seam; answers its strReturn.
QString browseForFolder(const QString& start, QWidget* owner = nullptr);

} // namespace tw
