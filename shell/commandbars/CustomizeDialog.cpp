/*
 * Lets the user tick which bars and tools of a CommandBarControl are shown. The constructor fills
 * two checkable lists from the control's bands and tools as they are at that moment, and stores
 * each entry's band or tool name under kNameRole. run() shows the dialog. Only on OK does apply()
 * look each name up again, set that band's or tool's visibility from its tick, and recalculate the
 * layout once.
 */
#include "shell/commandbars/CustomizeDialog.h"

#include "platform/DialogSeam.h"
#include "shell/commandbars/CommandBarControl.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tw {

namespace {
// Items keep the band or tool name here because the shown text may be a caption, and a caption
// cannot be looked up.
constexpr int kNameRole = Qt::UserRole;

// Removes mnemonic ampersands but keeps a doubled one as a literal: in "Save && &Exit" the "&&"
// becomes U+0001, the lone '&' is removed, and U+0001 turns back into one '&', giving "Save &
// Exit".
QString plain(QString caption)
{
    caption.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return caption;
}

void addItem(QListWidget* list, const QString& text, const QString& name, bool on, const QIcon& icon = QIcon())
{
    // Giving the list as the item's parent adds the item to that list, which then owns it.
    auto* item = new QListWidgetItem(icon, text, list);
    item->setData(kNameRole, name);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}
} // namespace

CustomizeDialog::CustomizeDialog(CommandBarControl& bars, QWidget* parent)
    : QDialog(parent), m_bars(bars), m_bands(new QListWidget(this)), m_tools(new QListWidget(this))
{
    setObjectName(QStringLiteral("frmCustomize"));
    setWindowTitle(QStringLiteral("Customize"));
    m_bands->setObjectName(QStringLiteral("lstBands"));
    m_tools->setObjectName(QStringLiteral("lstTools"));

    // Bars the user can show or hide: the menu bar, toolbars, docking bands.
    for (CommandBand* band : bars.bands()) {
        if (band->kind() == BandKind::Popup || band->kind() == BandKind::Child)
            continue;
        // A band with no caption is listed by its name.
        addItem(m_bands, band->caption().isEmpty() ? band->name() : band->caption(), band->name(), band->visible());
    }
    for (int i = 0; i < bars.toolCount(); ++i) {
        CommandTool* tool = bars.toolAt(i);
        // Separators and unnamed tools get no entry, so apply() never changes their visibility.
        if (tool->isSeparator() || tool->name().isEmpty())
            continue;
        const QString caption = plain(tool->caption());
        // Caption "&Bold" on tool btnBold is listed as "Bold  (btnBold)". A caption that is empty,
        // or that equals the name once its ampersands are gone, lists the name alone.
        const QString text = caption.isEmpty() || caption == tool->name()
                                 ? tool->name()
                                 : QStringLiteral("%1  (%2)").arg(caption, tool->name());
        addItem(m_tools, text, tool->name(), tool->visible(), tool->action()->icon());
    }

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // With autoDefault off, Enter still goes to OK even while Cancel has focus.
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Toolbars:"), this));
    left->addWidget(m_bands);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Tools:"), this));
    right->addWidget(m_tools);
    lists->addLayout(left, 1);
    lists->addLayout(right, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    resize(560, 420);
}

int CustomizeDialog::run()
{
    const int result = DialogSeam::exec(this);
    // The ticks take effect only on Accepted; the result is returned either way.
    if (result == QDialog::Accepted)
        apply();
    return result;
}

void CustomizeDialog::apply()
{
    for (int i = 0; i < m_bands->count(); ++i) {
        const QListWidgetItem* item = m_bands->item(i);
        // A name that the control no longer resolves gives a null band and is skipped.
        if (CommandBand* band = m_bars.band(item->data(kNameRole).toString()))
            band->setVisible(item->checkState() == Qt::Checked);
    }
    for (int i = 0; i < m_tools->count(); ++i) {
        const QListWidgetItem* item = m_tools->item(i);
        if (CommandTool* tool = m_bars.tool(item->data(kNameRole).toString()))
            tool->setVisible(item->checkState() == Qt::Checked);
    }
    // The layout is recalculated once after every visibility change, not once per item.
    m_bars.recalcLayout();
}

} // namespace tw
