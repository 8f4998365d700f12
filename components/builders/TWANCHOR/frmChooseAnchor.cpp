/*
 * Lists the named anchors found in the caller's document text and hands one back, with "#" in
 * front, for insertion. The constructor builds the list, a notice that shares the list's cell, the
 * name box and the buttons, then load fills the list from scanAnchors over builderState().allText.
 * Picking a row copies its name into the box; OK, or a double-click, finishes with addhash of the
 * box's text.
 */
#include "frmChooseAnchor.h"

#include "components/common/BuilderBase.h"
#include "platform/ChoiceList.h"
#include "platform/Busy.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {
// Letter case is ignored: with Capital Tags on, the program's own anchor command writes "<A NAME=".
constexpr QLatin1StringView kAnchorTag("<a name=");
} // namespace

frmChooseAnchor::frmChooseAnchor()
    : BuilderDialog(QStringLiteral("frmChooseAnchor"), QStringLiteral("Choose A Local Anchor"), 220)
{
    setBuilderTitle(QStringLiteral("Anchors"));
    setDesignSize(4500, 4800);

    auto* layout = new QGridLayout(body());
    List1 = new tw::ChoiceList(body());
    List1->setObjectName(QStringLiteral("List1"));
    List1->setToolTip(QStringLiteral("A lisrt of internal hyper links"));
    List1->setUniformItemSizes(true); // a long list lays out at once
    layout->addWidget(List1, 0, 0, 1, 2);

    lblNoAnchors = new QLabel(QStringLiteral("No anchors in the current document"), body());
    lblNoAnchors->setObjectName(QStringLiteral("lblNoAnchors"));
    QFont bold = lblNoAnchors->font();
    bold.setBold(true);
    lblNoAnchors->setFont(bold);
    lblNoAnchors->setAlignment(Qt::AlignCenter);
    lblNoAnchors->setWordWrap(true);
    lblNoAnchors->hide();
    // The notice takes the same grid cell as the list, and load decides which of the two is
    // visible, so only one ever shows there.
    layout->addWidget(lblNoAnchors, 0, 0, 1, 2);
    layout->setRowStretch(0, 1);

    auto* caption = new QLabel(QStringLiteral("Anchor Name :"), body());
    caption->setObjectName(QStringLiteral("lblAnchorName"));
    txtAnchor = new QLineEdit(body());
    txtAnchor->setObjectName(QStringLiteral("txtAnchor"));
    selectAllOnFocus(txtAnchor);
    caption->setBuddy(txtAnchor);
    layout->addWidget(caption, 1, 0);
    layout->addWidget(txtAnchor, 1, 1);

    addHelpButton(QStringLiteral("cmdHelp"))->setToolTip(QStringLiteral("Show help"));
    Command1 = addRightButton(QStringLiteral("Command1"), QStringLiteral("&OK"));
    Command1->setToolTip(QStringLiteral("Click this when done"));
    Command1->setDefault(true);
    addCancelButton(QStringLiteral("Command2"));

    // Row -1 comes when there is no current row; it is ignored so the box keeps what it had.
    connect(List1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            txtAnchor->setText(List1->item(row)->text());
    });
    connect(List1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { txtAnchor->setText(item->text()); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        txtAnchor->setText(item->text());
        // A double-click does not wait for OK: it fills the box and finishes at once.
        finish(tw::ReturnInsert, addhash(txtAnchor->text()));
    });
    // OK is enabled only while the box has text, so typing into an empty list's box enables it
    // again.
    connect(txtAnchor, &QLineEdit::textChanged, this, [this](const QString& text) { Command1->setEnabled(!text.isEmpty()); });
    connect(Command1, &QPushButton::clicked, this, &frmChooseAnchor::ok);

    load();
}

void frmChooseAnchor::load()
{
    tw::BusyScope busy;
    const QStringList anchors = scanAnchors(tw::builderState().allText);
    List1->addItems(anchors);
    // With no anchors the notice replaces the list and OK starts disabled.
    if (anchors.isEmpty()) {
        List1->hide();
        lblNoAnchors->show();
        Command1->setEnabled(false);
    }
}

QStringList frmChooseAnchor::scanAnchors(const QString& text)
{
    QStringList names;
    const QStringView all(text);
    const qsizetype tagLength = kAnchorTag.size();
    qsizetype from = 0;
    while (true) {
        // "<" is rare in running text; its search is fast, the letter-case compare only at each.
        const qsizetype p = all.indexOf(QLatin1Char('<'), from);
        // A "<" with fewer than eight characters after it cannot begin the tag, and any later "<"
        // has even fewer, so the scan ends there.
        if (p < 0 || p + tagLength > all.size())
            break;
        // The next search starts just past this "<" whether or not it turns out to be an anchor
        // tag.
        from = p + 1;
        if (all.mid(p, tagLength).compare(kAnchorTag, Qt::CaseInsensitive) != 0)
            continue;
        const qsizetype close = all.indexOf(QLatin1Char('>'), p + tagLength);
        if (close < 0)
            continue; // no end to the tag: no name to take
        // For example `<A NAME="top">` gives the text between the tag name and ">" as `"top"`, and
        // stripQuotes makes it `top`.
        names.append(stripQuotes(all.mid(p + tagLength, close - p - tagLength).toString()));
    }
    return names;
}

QString frmChooseAnchor::stripQuotes(QString text)
{
    // Only one quote comes off each end: `""x""` becomes `"x"`.
    if (text.startsWith(QLatin1Char('"')))
        text.remove(0, 1);
    if (text.endsWith(QLatin1Char('"')))
        text.chop(1);
    return text;
}

QString frmChooseAnchor::addhash(const QString& text)
{
    // "top" becomes "#top", "#top" stays, and empty text becomes "#".
    return text.startsWith(QLatin1Char('#')) ? text : QLatin1Char('#') + text;
}

void frmChooseAnchor::ok()
{
    // With exactly one anchor, OK returns that anchor whatever the box holds.
    if (List1->count() == 1) {
        List1->setCurrentRow(0);
        txtAnchor->setText(List1->item(0)->text());
    }
    finish(tw::ReturnInsert, addhash(txtAnchor->text()));
}
