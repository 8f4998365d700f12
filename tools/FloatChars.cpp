#include "tools/FloatChars.h"

#include "editor/ActiveDocument.h"
#include "editor/EditorHost.h"
#include "model/ProgramFacts.h"
#include "platform/TextCodec.h"
#include "tools/DialogButtons.h"
#include "tools/FormLoadSteps.h"
#include "editor/TabStopDelegate.h"
#include "tools/ToolboxStrip.h"

#include <QDrag>
#include <QEvent>
#include <QFontMetricsF>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace tw {

namespace {

constexpr int kTwips = 15;
constexpr int kHelpPage = 135;

// A list's default tab stops: every 32 dialog units.
constexpr int kTabStopUnits = 32;

} // namespace

CharacterList::CharacterList(QWidget* parent)
    : QListWidget(parent), m_columns(new TabStopDelegate({kTabStopUnits}, true, this))
{
    setObjectName(QStringLiteral("List2"));
    setItemDelegate(m_columns);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::MoveAction);
}

void CharacterList::fitColumns()
{
    // The character and its code keep the default stops; the descriptions
    // line up after the widest reference. At the default stops a reference
    // a little wider than one ("&Dagger;", "&thetasym;") would push its
    // description a whole stop further than the others.
    const QFontMetricsF metrics(font());
    qreal widest = 0;
    for (int i = 0; i < count(); ++i) {
        const QStringList fields = item(i)->text().split(QLatin1Char('\t'));
        if (fields.size() > 3)
            widest = std::max(widest, metrics.horizontalAdvance(fields.at(2)));
    }
    const qreal unit = dialogUnitsToPixels(1, metrics);
    const int references = 2 * kTabStopUnits;
    const int needed = int(std::ceil((widest + metrics.horizontalAdvance(QLatin1Char(' '))) / unit));
    m_columns->setStops({kTabStopUnits, references, references + std::max(kTabStopUnits, needed)});
    scheduleDelayedItemsLayout();
    viewport()->update();
}

void CharacterList::changeEvent(QEvent* event)
{
    QListWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitColumns();
}

QString CharacterList::chosenReference() const
{
    const QListWidgetItem* item = currentItem();
    return item ? item->data(Reference).toString() : QString();
}

QMimeData* CharacterList::dragData() const
{
    auto* data = new QMimeData;
    data->setText(chosenReference());
    return data;
}

void CharacterList::startDrag(Qt::DropActions)
{
    if (!currentItem())
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(dragData());
    // The line stays in the list whatever the drop does.
    drag->exec(Qt::MoveAction);
}

frmFloatChars::frmFloatChars(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmFloatChars"));
    setWindowTitle(QStringLiteral("TARN Toolbox"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    List2 = new CharacterList(this);
    layout->addWidget(List2, 1);

    const ToolboxStrip strip = makeToolboxStrip(this, QStringLiteral("Picture4_2"), QStringLiteral("Command5"),
                                                QStringLiteral("cmdHelp2"));
    Command5 = strip.toDoc;
    cmdHelp2 = strip.help;
    layout->addWidget(strip.strip);

    connect(Command5, &QPushButton::clicked, this, [this] { toDoc(); });
    connect(List2, &QListWidget::itemDoubleClicked, this, [this] { toDoc(); });
    connect(cmdHelp2, &QPushButton::clicked, this, [] { editorHost().showHelpContext(kHelpPage); });
    resize(4815 / kTwips, 4455 / kTwips);
    load();
}

QString frmFloatChars::characterOf(std::optional<int> code)
{
    if (!code || *code < 0 || *code > 0x10FFFF || (*code >= 0xD800 && *code <= 0xDFFF))
        return {};
    QString text;
    if (*code <= 0xFF)
        text = TextCodec::decode(QByteArray(1, char(*code))).text;
    else
        text = QString::fromUcs4(reinterpret_cast<const char32_t*>(&*code), 1);
    // A control character would break the line (a tab would shift its columns).
    if (text.isEmpty() || text.at(0).category() == QChar::Other_Control)
        return {};
    return text;
}

QString frmFloatChars::entryText(const CharacterRecord& record)
{
    QString entry = QLatin1Char(' ') + characterOf(record.code) + QLatin1Char('\t');
    if (record.code)
        entry += QString::number(*record.code);
    entry += QLatin1Char('\t') + record.htmlCode.value_or(QString()) + QLatin1Char(';') + QLatin1Char('\t')
           + record.description.value_or(QString());
    return entry;
}

void frmFloatChars::load()
{
    FormLoadSteps steps;
    myIsLoading = true;
    steps.step(QStringLiteral("1:Help Mode"));
    cmdHelp2->setText(helpCaption(kHelpPage));
    steps.step(QStringLiteral("6:Set Tabs"));
    steps.step(QStringLiteral("8:Create Workspace"));
    steps.step(QStringLiteral("9:Open Database"));
    if (!m_db.open(programFacts().appPath + QStringLiteral("tarnsrc.db")))
        steps.fail(kErrFileNotFound, m_db.errorString());

    steps.step(QStringLiteral("14:Open Recordset html"));
    std::vector<CharacterRecord> rows;
    if (!m_db.isOpen()) {
        steps.fail(kErrObjectNotSet, QString::fromLatin1(kErrObjectNotSetText));
    } else {
        rows = m_db.characters();
        if (!m_db.errorString().isEmpty())
            steps.fail(kErrTableNotFound, m_db.errorString());
        else if (rows.empty())
            steps.fail(kErrNoCurrentRecord, QString::fromLatin1(kErrNoCurrentRecordText));
    }

    List2->clear();
    steps.step(QStringLiteral("15:Add Codes"));
    List2->setUpdatesEnabled(false);
    for (const CharacterRecord& r : rows) {
        auto* item = new QListWidgetItem(entryText(r));
        item->setData(CharacterList::Reference, r.htmlCode.value_or(QString()) + QLatin1Char(';'));
        item->setData(CharacterList::CodeText, r.code ? QString::number(*r.code) : QString());
        // A long name may not fit the tab's width: the whole of it on hover.
        item->setToolTip(r.description.value_or(QString()));
        List2->addItem(item);
    }
    List2->fitColumns();
    List2->setUpdatesEnabled(true);
    myIsLoading = false;
}

void frmFloatChars::toDoc()
{
    // With no line chosen there is nothing to put in (the selection stays).
    if (!List2->currentItem())
        return;
    insertHTML(List2->chosenReference());
}

QWidget* makeFloatChars(QWidget* parent)
{
    return new frmFloatChars(parent);
}

} // namespace tw
