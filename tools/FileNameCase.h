#pragma once
// The file-name case tool `frmFileNameCase` ("Change Filename Case"):
// renames chosen files of one folder so that their whole names are in lower
// or in upper case. A rename never writes over another file and never loses
// the file it renames.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace tw {

// Every file of the folder, hidden ones and links included, in name order.
QStringList folderFileNames(const QString& folder);

// n of count done, in percent, rounded to a whole number with halves going
// to the even neighbour (1 of 8 is 12, 3 of 8 is 38).
int progressPercent(int n, int count);

// Renames folder + from to folder + to. Never replaces another file: when a
// different file has the new name already, nothing changes. When the new
// name finds the same file (a volume that ignores letter case), the rename
// goes through a temporary name in the same folder and the file keeps one
// of its two names whatever fails. A symbolic link is renamed itself.
// Answers "" on success (also when the names are equal), else the reason.
QString renameInFolder(const QString& folder, const QString& from, const QString& to);

class FileNameCaseDialog : public QDialog {
    Q_OBJECT
public:
    explicit FileNameCaseDialog(QWidget* parent = nullptr);

    QLabel* lblPath = nullptr;
    QListWidget* List1 = nullptr;
    QPushButton* cmdChangeFolder = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QPushButton* cmdAll = nullptr;
    QPushButton* cmdNone = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QPushButton* Command = nullptr;
    QProgressBar* flood = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdClose = nullptr;

    QString folder() const { return m_folder; }
    // Lists the folder again, every entry unticked.
    void rescan();
    // The buttons' handling.
    void refresh();
    void changeFolder();
    void convertCase();

signals:
    // Files of the folder were renamed (emitted once per conversion).
    void filesRenamed(const QString& folder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setFlood(int percent, const QString& caption);
    void tickAll(bool on);
    int tickedCount() const;

    QString m_folder;
};

// Shows the tool modally through the dialog seam; `renamed` hears of each
// conversion that renamed files, so that lists of that folder can follow.
void showFileNameCase(QWidget* owner = nullptr, std::function<void(const QString& folder)> renamed = {});

} // namespace tw
