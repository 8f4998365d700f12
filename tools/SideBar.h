#pragma once
// The side bar `frmSideBar`: the open documents, the HTML files of the HTML
// folder and the pictures of the picture folder with a preview. From it a
// file opens, a link or an image tag goes into the active document (by
// double-click or drag), and the two folders are chosen and stored.
#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QLabel;
class QMenu;
class QMimeData;
class QPushButton;
class QTabWidget;

namespace tw {

// What the side bar needs of the program around it, filled by the shell.
// Unset members do nothing (an unset pathToLink gives the path itself).
struct SideBarServices {
    // Opens the file in a new document window; a file open already asks
    // the reload question; past the open-document limit nothing opens.
    std::function<void(const QString& path)> openFile;
    // The link text of a file path under the link options of the moment.
    std::function<QString(const QString& path)> pathToLink;
    // True while the program starts.
    std::function<bool()> startingUp;
};
SideBarServices& sideBarServices();

inline constexpr QLatin1StringView kHtmlListPattern{"*.htm;*.html;*.txt;*.dhtml"};
inline constexpr QLatin1StringView kPictureListPattern{"*.bmp;*.gif;*.jpg"};
// The preview square: 1125 twips.
inline constexpr int kPreviewSquare = 75;

// The files of a folder whose names match one of the ";"-separated
// patterns, letter case ignored, in name order; dot-files are left out.
// Nothing for a folder that cannot be read.
QStringList matchingFiles(const QString& folder, const QString& patterns);

// Where a picture of that natural size stands in the preview square: scaled
// down to the square's side when it is larger (keeping its proportions),
// centred.
QRect previewPlacement(QSize natural, int square = kPreviewSquare);

// A picture as the preview shows it: its natural size read from the file
// (0 x 0 when the picture cannot be read) and the image decoded at its
// shown size (scale: device pixels per pixel). Never decodes the full size
// of a large picture, and gives up on one that would need a huge buffer.
struct PicturePreview {
    QSize natural{0, 0};
    QRect placed;
    QImage image;
};
PicturePreview readPicturePreview(const QString& path, qreal scale = 1.0);

// A file list that starts a drag of its entry by itself; the drag carries
// plain text and allows moving only.
class SideBarFileList : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;
    // The text an entry's drag carries; unset: no drag.
    std::function<QString(QListWidgetItem*)> dragText;
    // The picture shown under the pointer while dragging (may be null).
    std::function<QPixmap()> dragPixmap;
    // The data of a drag of the item.
    QMimeData* dragData(QListWidgetItem* item) const;

protected:
    void startDrag(Qt::DropActions supportedActions) override;
};

class SideBar : public QWidget {
    Q_OBJECT
public:
    explicit SideBar(QWidget* parent = nullptr);

    QWidget* sidebar = nullptr;
    QTabWidget* side = nullptr;
    QListWidget* lstOpenFiles = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* cmdRefreshLoad = nullptr;
    SideBarFileList* HTMLFile1 = nullptr;
    // Says so when the list's folder cannot be listed (hidden otherwise).
    QLabel* lblLoadNotice = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* cmdPicRefresh = nullptr;
    SideBarFileList* PicFile1 = nullptr;
    QLabel* lblPicNotice = nullptr;
    QLabel* previewpic = nullptr;
    QWidget* picdetails = nullptr;
    QLabel* picfile = nullptr;
    QLabel* picwidth = nullptr;
    QLabel* picheight = nullptr;
    QMenu* smnudocumebt = nullptr;

    // The folders the lists show (with "/"); false, leaving the list as it
    // was, for a folder that cannot be read.
    bool setHtmlFolder(const QString& folder);
    bool setPictureFolder(const QString& folder);
    QString htmlFolder() const { return m_htmlFolder; }
    QString pictureFolder() const { return m_picFolder; }
    // Says above the list that the folder could not be shown, the list's
    // own folder shown in its place (until the list is read again).
    void folderNotShown(bool pictures, const QString& folder);
    void setHtmlPattern(const QString& pattern);
    QString htmlPattern() const { return m_htmlPattern; }
    // Read the folder again. A folder whose files cannot be listed shows no
    // file, and the notice above the list says why.
    void refreshHtml();
    void refreshPictures();
    // The program changed files of the folder (renamed them): the lists that
    // show it are read again.
    void filesChangedIn(const QString& folder);

    // The text a drag of the HTML file carries.
    QString htmlLinkText(const QString& fileName) const;
    // The image tag of the picture, with the size the details show.
    QString pictureTagText(const QString& fileName);

    // The handling of the lists and buttons, as a user's action runs it.
    void openDocumentClicked(QListWidgetItem* item);
    void htmlDoubleClicked(QListWidgetItem* item);
    void pictureClicked(QListWidgetItem* item);
    void pictureDoubleClicked(QListWidgetItem* item);
    void chooseHtmlFolder();
    void choosePictureFolder();
    void closeCurrentDocument();

    // The side bar the program shows, or null.
    static SideBar* instance();

private:
    void chooseFolder(bool pictures);
    void fill(QListWidget* list, QLabel* notice, const QString& folder, const QString& pattern);
    static void tell(QLabel* notice, const QString& text);
    void previewFor(QListWidgetItem* item);
    void openDocumentRowChanged(int row);

    QString m_htmlFolder;
    QString m_picFolder;
    QString m_htmlPattern;
    QString m_previewPath;
    QSize m_previewSize;
    QPixmap m_previewPixmap;
};

} // namespace tw
