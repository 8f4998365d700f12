#include "tools/FloatCustom.h"

#include "editor/ActiveDocument.h"
#include "model/SnippetDatabase.h"
#include "platform/DialogSeam.h"
#include "tools/ModifyCustomDialog.h"

#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace tw {

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int kMinWidth = 3405 / kTwipsPerPixel;

QPointer<FloatCustom>& liveTab()
{
    static QPointer<FloatCustom> tab;
    return tab;
}

} // namespace

SnippetList::SnippetList(QWidget* parent)
    : QListWidget(parent)
{
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
}

void SnippetList::startDrag(Qt::DropActions)
{
    if (!dragData)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(dragData());
    // A move is offered first; a target that takes only copies may copy.
    // Nothing leaves the list either way.
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

void SnippetList::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->source() != this && event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void SnippetList::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->source() != this && event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void SnippetList::dropEvent(QDropEvent* event)
{
    if (event->source() == this || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    const QString text = event->mimeData()->text();
    event->acceptProposedAction();
    // The editor is modal: it opens once the drop has ended, so the source
    // of the drag is not kept waiting.
    QPointer<SnippetList> self(this);
    QTimer::singleShot(0, this, [self, text] {
        if (self && self->textDropped)
            self->textDropped(text);
    });
}

FloatCustom::FloatCustom(QWidget* parent)
    : QWidget(parent)
    , m_db(std::make_unique<SnippetDatabase>(QStringLiteral("customtab")))
{
    setObjectName(QStringLiteral("frmFloatCustom"));
    setWindowTitle(QStringLiteral("TARN Toolbox"));
    liveTab() = this;

    picCustom = new QWidget(this);
    picCustom->setObjectName(QStringLiteral("picCustom"));
    picCustom->setAutoFillBackground(true);
    picCustom->setBackgroundRole(QPalette::Base);

    comCustCat = new QComboBox(picCustom);
    comCustCat->setObjectName(QStringLiteral("comCustCat"));
    comCustCat->setEditable(false);
    comCustCat->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    comCustCat->setMinimumContentsLength(8);
    comModify = new QPushButton(QStringLiteral("Modify"), picCustom);
    comModify->setObjectName(QStringLiteral("comModify"));
    comModify->setAutoDefault(false);
    comModify->setMinimumWidth(795 / kTwipsPerPixel);
    lstCustom = new SnippetList(picCustom);
    lstCustom->setObjectName(QStringLiteral("lstCustom"));

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 60 / kTwipsPerPixel, 0, 0);
    top->setSpacing(0);
    top->addWidget(comCustCat, 1);
    top->addWidget(comModify);
    auto* layout = new QVBoxLayout(picCustom);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(top);
    layout->addWidget(lstCustom, 1);

    connect(comCustCat, &QComboBox::activated, this, [this](int index) {
        if (myIsLoading)
            return;
        CustomRefresh(index);
    });
    connect(comModify, &QPushButton::clicked, this, [this] { openEditor(QString()); });
    connect(lstCustom, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        const int row = lstCustom->row(item);
        wrapTag(lstTagLeft.value(row), lstTagRight.value(row));
    });
    lstCustom->dragData = [this] {
        auto* data = new QMimeData;
        data->setText(dragText(lstCustom->currentRow()));
        return data;
    };
    lstCustom->textDropped = [this](const QString& text) { openEditor(text); };

    // Load: the file, then the first group. Each step that fails says so
    // and the next one runs.
    myIsLoading = true;
    m_loading = true;
    ensureOpen(true);
    int first = 0;
    CustomRefresh(first);
    m_loading = false;
    myIsLoading = false;
}

FloatCustom::~FloatCustom() = default;

void FloatCustom::loadStepFailed(int number, const QString& description)
{
    // The tab names no step between the quotes.
    DialogSeam::message(QStringLiteral("Error in Form_Load '': %1 - %2").arg(number).arg(description), MsgButtons::Ok,
                        MsgIcon::None, QString(), this);
}

bool FloatCustom::ensureOpen(bool report)
{
    if (m_db->isOpen())
        return true;
    if (m_db->open(SnippetDatabase::userPath()))
        return true;
    if (report)
        loadStepFailed(m_db->error().number, m_db->error().description);
    return false;
}

void FloatCustom::CustomRefresh(int& myCurrID)
{
    // Outside the load a file that could not be opened is tried again
    // quietly; the lists stay empty while it still cannot be read.
    refresh(myCurrID, m_loading);
}

void FloatCustom::refresh(int& position, bool report)
{
    myIsLoading = true;
    lstCustom->setUpdatesEnabled(false);
    comCustCat->clear();
    lstCustom->clear();
    lstTagLeft.clear();
    lstTagRight.clear();
    lstCustIndex.clear();

    auto failed = [&] {
        if (report)
            loadStepFailed(m_db->error().number, m_db->error().description);
        // A later refresh opens the file afresh.
        m_db->close();
        lstCustom->setUpdatesEnabled(true);
        myIsLoading = false;
    };

    // In the load the open step has already spoken for a missing file.
    if (!ensureOpen(false)) {
        failed();
        return;
    }
    const auto groups = m_db->groups();
    if (!groups) {
        failed();
        return;
    }
    QStringList names;
    names.reserve(int(groups->size()));
    lstCustIndex.reserve(int(groups->size()));
    for (const SnippetGroup& g : *groups) {
        names << g.name;
        lstCustIndex << g.typeId;
    }
    comCustCat->addItems(names);

    qint64 group = -1;
    if (!groups->empty()) {
        if (position > int(groups->size()) - 1)
            position = 0;
        comCustCat->setCurrentIndex(position < 0 ? -1 : position);
        group = position < 0 ? 0 : lstCustIndex.at(position).toLongLong();
    }

    const auto items = m_db->items(group);
    if (!items) {
        failed();
        return;
    }
    QStringList descriptions;
    descriptions.reserve(int(items->size()));
    lstTagLeft.reserve(int(items->size()));
    lstTagRight.reserve(int(items->size()));
    for (const SnippetItem& item : *items) {
        descriptions << item.text.description;
        lstTagLeft << item.text.begin;
        lstTagRight << item.text.end;
    }
    lstCustom->addItems(descriptions);
    lstCustom->setUpdatesEnabled(true);
    myIsLoading = false;
}

void FloatCustom::openEditor(const QString& text)
{
    newCustomText() = text;
    // Centred on the screen, as the program's commands show it.
    showModifyCustom(nullptr);
    int position = comCustCat->currentIndex();
    CustomRefresh(position);
}

QString FloatCustom::dragText(int row) const
{
    if (row < 0 || row >= lstTagLeft.size())
        return QString();
    return lstTagLeft.at(row) + lstTagRight.at(row);
}

void FloatCustom::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Narrower than the designed minimum, the tab is cut off at the right.
    picCustom->setGeometry(0, 0, qMax(width(), kMinWidth), height());
}

QSize FloatCustom::minimumSizeHint() const
{
    return picCustom->minimumSizeHint().expandedTo(QSize(kMinWidth, 0));
}

QWidget* makeFloatCustom(QWidget* parent)
{
    return new FloatCustom(parent);
}

QString customTabGroupText()
{
    const FloatCustom* tab = liveTab();
    return tab ? tab->comCustCat->currentText() : QString();
}

} // namespace tw
