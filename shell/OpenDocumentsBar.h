#pragma once
// The open-documents bar "Picture2" below the documents: one tab a document
// ("documentselector") and its pop-up menu "smnudocumebt".
#include <QStringList>
#include <QWidget>

class QLabel;
class QMenu;
class QTabBar;

namespace tw {

class OpenDocumentsBar : public QWidget {
    Q_OBJECT
public:
    explicit OpenDocumentsBar(QWidget* menuParent);

    QTabBar* tabs() const { return m_documentselector; }
    // The scratch picture the colour band paints its swatches on.
    QLabel* scratch() const { return m_picture6; }

    // One tab an entry, the active one current (-1 none); no entries hide
    // the strip. The tabs already there are reused.
    void showEntries(const QStringList& entries, int activeIndex);

signals:
    void tabClicked(int index);
    void commandRequested(const QString& command);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTabBar* m_documentselector;
    QLabel* m_picture6;
    QMenu* m_smnudocumebt;
};

} // namespace tw
