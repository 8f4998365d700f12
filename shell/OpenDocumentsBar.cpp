#include "shell/OpenDocumentsBar.h"

#include "shell/commandbars/CommandBarControl.h"

#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>

namespace tw {

namespace {

// A tab no wider than a long name needs, shortened in its middle (the
// number and the extension stay) when room is short.
class DocumentStrip : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    QSize tabSizeHint(int index) const override
    {
        QSize size = QTabBar::tabSizeHint(index);
        const int room = parentWidget() ? parentWidget()->width() / 2 : size.width();
        size.setWidth(std::min({size.width(), fontMetrics().averageCharWidth() * 40,
                                std::max(room, fontMetrics().averageCharWidth() * 14)}));
        return size;
    }
    QSize minimumTabSizeHint(int index) const override
    {
        QSize size = tabSizeHint(index);
        size.setWidth(std::min(size.width(), fontMetrics().averageCharWidth() * 14));
        return size;
    }
};

} // namespace

OpenDocumentsBar::OpenDocumentsBar(QWidget* menuParent)
{
    setObjectName(QStringLiteral("Picture2"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_documentselector = new DocumentStrip(this);
    m_documentselector->setObjectName(QStringLiteral("documentselector"));
    m_documentselector->setExpanding(false);
    m_documentselector->setDrawBase(true);
    m_documentselector->setUsesScrollButtons(true);
    m_documentselector->setElideMode(Qt::ElideMiddle);
    // Focus belongs to the documents; the strip only chooses one.
    m_documentselector->setFocusPolicy(Qt::NoFocus);
    m_documentselector->hide();
    m_documentselector->installEventFilter(this);
    connect(m_documentselector, &QTabBar::tabBarClicked, this, &OpenDocumentsBar::tabClicked);
    layout->addWidget(m_documentselector);
    auto* line1 = new QFrame(this);
    line1->setObjectName(QStringLiteral("Line1"));
    line1->setFrameShape(QFrame::HLine);
    line1->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line1);
    setMinimumHeight(twipsToPixels(330));
    m_picture6 = new QLabel(this);
    m_picture6->setObjectName(QStringLiteral("Picture6"));
    m_picture6->hide();

    m_smnudocumebt = new QMenu(QStringLiteral("Document"), menuParent);
    m_smnudocumebt->setObjectName(QStringLiteral("smnudocumebt"));
    const auto item = [this](const char* name, const char* caption, const char* command) {
        QAction* a = m_smnudocumebt->addAction(QString::fromLatin1(caption));
        a->setObjectName(QLatin1String(name));
        const QString text = QString::fromLatin1(command);
        connect(a, &QAction::triggered, this, [this, text] { emit commandRequested(text); });
    };
    item("smnuHideOpen", "&Hide Open Files Bar", "DOCSOPENBAR|OFF");
    item("smnuShowOpen", "&Show Open Files Bar", "DOCSOPENBAR|ON");
    m_smnudocumebt->addSeparator();
    item("smnuCloseCurrent", "&Close Current Document", "WINDOW|CLOSE");
}

void OpenDocumentsBar::showEntries(const QStringList& entries, int activeIndex)
{
    if (entries.isEmpty()) {
        m_documentselector->hide();
        return;
    }
    const QSignalBlocker quiet(m_documentselector);
    while (m_documentselector->count() > entries.size())
        m_documentselector->removeTab(m_documentselector->count() - 1);
    for (int i = 0; i < entries.size(); ++i) {
        if (i < m_documentselector->count())
            m_documentselector->setTabText(i, entries[i]);
        else
            m_documentselector->addTab(entries[i]);
    }
    m_documentselector->setCurrentIndex(activeIndex);
    m_documentselector->show();
}

bool OpenDocumentsBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_documentselector && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            if (m_documentselector->currentIndex() >= 0)
                m_smnudocumebt->popup(mouse->globalPosition().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tw
