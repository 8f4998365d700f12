/*
 * Edits the custom text snippets kept in the user's snippet database, using a group combo, a list
 * of the chosen group's items, and boxes for an item's description, begin text and end text.
 * goTypes fills the groups, GoAttribs fills the item list plus three parallel lists indexed by
 * row, and itemChosen copies a row into the boxes. Each change is written to the database at once.
 * After a failure or a vanished record the dialog reports it and reloads through
 * reloadKeepingBoxes. The flags myIsLoading and myIsMoving stop the choice handlers from clearing
 * or overwriting the boxes while the code itself changes the selection.
 */
#include "tools/ModifyCustomDialog.h"

#include "editor/EditorHost.h"
#include "model/SnippetDatabase.h"
#include "platform/ChoiceList.h"
#include "platform/DesignedSize.h"
#include "platform/DialogFrame.h"
#include "platform/DialogSeam.h"
#include "tools/DialogButtons.h"
#include "tools/FloatCustom.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace tw {

namespace {

// The Help button and its click handler open this same page.
constexpr int kHelpPage = 275;

QLabel* label(const QString& text, const char* name, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// Runs queued events but not user input, so work posted by earlier steps finishes before the next
// step and the user cannot act in between.
void letPendingRun()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

// One string shared by the whole program. The constructor puts it into the begin box when it is
// not empty.
QString& newCustomText()
{
    static QString text;
    return text;
}

// Lines never wrap, and Tab moves the focus instead of inserting a tab. Any change to the text
// marks the box as edited.
SnippetTextBox::SnippetTextBox(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { m_edited = true; });
}

void SnippetTextBox::setText(const QString& text)
{
    m_given = text;
    m_ending = QStringLiteral("\n");
    // The first line break decides the ending: a CR LF pair gives CR LF and a lone CR gives CR. An
    // LF first, or no break at all, keeps LF.
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\r')) {
            m_ending = (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ? QStringLiteral("\r\n")
                                                                                : QStringLiteral("\r");
            break;
        }
        if (text[i] == QLatin1Char('\n'))
            break;
    }
    setPlainText(text);
    // setPlainText fires textChanged, which sets m_edited, so clearing it afterwards makes only
    // the user's later edits count.
    m_edited = false;
}

QString SnippetTextBox::text() const
{
    // Unedited text comes back exactly as it was set, with its line endings untouched, and a null
    // string comes back as an empty one.
    if (!m_edited)
        return m_given.isNull() ? QString(QLatin1String("")) : m_given;
    QString plain = toPlainText();
    // Edited text has LF breaks, which are turned back into the ending setText found, so text set
    // with CR LF still comes back with CR LF after editing.
    if (m_ending != QLatin1String("\n"))
        plain.replace(QLatin1Char('\n'), m_ending);
    return plain;
}

ModifyCustomDialog::ModifyCustomDialog(QWidget* parent)
    : QDialog(parent, dialogFrameFlags(DialogBorder::Fixed))
{
    setObjectName(QStringLiteral("frmModifyCustom"));
    setWindowTitle(QStringLiteral("Modify Custom Text"));
    setModal(true);

    frmCustom = new QGroupBox(this);
    frmCustom->setObjectName(QStringLiteral("frmCustom"));
    lblDescription = label(QStringLiteral("Description :"), "lblDescription", frmCustom);
    txtDescription = new QLineEdit(frmCustom);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    lblBegin = label(QStringLiteral("Begin Tag/Text"), "lblBegin", frmCustom);
    txtBegin = new SnippetTextBox(frmCustom);
    txtBegin->setObjectName(QStringLiteral("txtBegin"));
    lblEnd = label(QStringLiteral("End Tag/Text"), "lblEnd", frmCustom);
    txtEnd = new SnippetTextBox(frmCustom);
    txtEnd->setObjectName(QStringLiteral("txtEnd"));
    auto* boxes = new QVBoxLayout(frmCustom);
    for (QWidget* w : std::initializer_list<QWidget*>{lblDescription, txtDescription, lblBegin, txtBegin, lblEnd, txtEnd})
        boxes->addWidget(w);

    cmdAddTag = dialogButton(QStringLiteral("&Add"), QStringLiteral("cmdAddTag"), this);
    cmdReplace = dialogButton(QStringLiteral("&Replace"), QStringLiteral("cmdReplace"), this);
    cmdClear = dialogButton(QStringLiteral("&Clear"), QStringLiteral("cmdClear"), this);
    cmdDelete = dialogButton(QStringLiteral("&Delete"), QStringLiteral("cmdDelete"), this);
    auto* editRow = new QHBoxLayout;
    editRow->addWidget(cmdAddTag);
    editRow->addWidget(cmdReplace);
    editRow->addStretch(1);
    editRow->addWidget(cmdClear);
    editRow->addWidget(cmdDelete);

    lstCustom = new tw::ChoiceList(this);
    lstCustom->setObjectName(QStringLiteral("lstCustom"));
    lstCustom->setUniformItemSizes(true);
    Command4 = new QToolButton(this);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setArrowType(Qt::UpArrow);
    Command4->setToolTip(QStringLiteral("Move Up"));
    Command5 = new QToolButton(this);
    Command5->setObjectName(QStringLiteral("Command5"));
    Command5->setArrowType(Qt::DownArrow);
    Command5->setToolTip(QStringLiteral("Move Down"));
    auto* moves = new QVBoxLayout;
    moves->addWidget(Command4);
    moves->addWidget(Command5);
    moves->addStretch(1);
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(lstCustom, 1);
    listRow->addLayout(moves);

    comGroups = new QComboBox(this);
    comGroups->setObjectName(QStringLiteral("comGroups"));
    comGroups->setEditable(false);
    comGroups->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    comGroups->setMinimumContentsLength(12);
    cmdNewGroup = dialogButton(QStringLiteral("&New Group"), QStringLiteral("cmdNewGroup"), this);
    cmdDeleteGroup = dialogButton(QStringLiteral("Delete &Group"), QStringLiteral("cmdDeleteGroup"), this);
    auto* groupRow = new QHBoxLayout;
    groupRow->addWidget(comGroups, 1);
    groupRow->addWidget(cmdNewGroup);
    groupRow->addWidget(cmdDeleteGroup);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::HLine);
    Frame1->setFrameShadow(QFrame::Sunken);

    cmdHelp = helpButton(kHelpPage, QStringLiteral("cmdHelp"), this);
    cmdClose = dialogButton(QStringLiteral("&Close"), QStringLiteral("cmdClose"), this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cmdHelp);
    bottom->addStretch(1);
    bottom->addWidget(cmdClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frmCustom, 3);
    layout->addLayout(editRow);
    layout->addLayout(listRow, 2);
    layout->addLayout(groupRow);
    layout->addWidget(Frame1);
    layout->addLayout(bottom);

    // activated fires only for the user's choice, so code that sets the index itself calls
    // groupChosen through chooseGroup.
    connect(comGroups, &QComboBox::activated, this, &ModifyCustomDialog::groupChosen);
    // An item is chosen by a click, the keys, or the dialog's own choice; the
    // list takes the focus without making a row current.
    connect(lstCustom, &tw::ChoiceList::rowChosen, this, &ModifyCustomDialog::itemChosen);
    connect(cmdAddTag, &QPushButton::clicked, this, &ModifyCustomDialog::addItem);
    connect(cmdReplace, &QPushButton::clicked, this, &ModifyCustomDialog::replaceItem);
    connect(cmdClear, &QPushButton::clicked, this, &ModifyCustomDialog::clearBoxes);
    connect(cmdDelete, &QPushButton::clicked, this, &ModifyCustomDialog::deleteItem);
    connect(cmdNewGroup, &QPushButton::clicked, this, &ModifyCustomDialog::newGroup);
    connect(cmdDeleteGroup, &QPushButton::clicked, this, &ModifyCustomDialog::deleteGroup);
    connect(Command4, &QToolButton::clicked, this, [this] { moveItem(-1); });
    connect(Command5, &QToolButton::clicked, this, [this] { moveItem(+1); });
    connect(cmdHelp, &QPushButton::clicked, this, [] { editorHost().openHelpContext(kHelpPage); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);

    fixDesignedSize(this, 5415, 6270);

    // Load: the first group by name; with text, the group the Custom tab
    // shows (the first group when it shows none) with the text to begin.
    myIsMoving = false;
    // While myIsLoading is set, goTypes' choice of the first group neither clears the boxes nor
    // reloads the items. GoAttribs below loads the items and turns the flag off.
    myIsLoading = true;
    if (!goTypes()) {
        reportFailure();
        // Nothing can be written to a file that cannot be opened.
        cmdNewGroup->setEnabled(false);
    }
    GoAttribs(myID);
    const QString text = newCustomText();
    if (!text.isEmpty()) {
        // The name must match exactly, case included. When the Custom tab's group is not found,
        // the first group is chosen.
        const int index = comGroups->findText(customTabGroupText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (comGroups->count() > 0)
            chooseGroup(index < 0 ? 0 : index);
        // The begin text is set only after chooseGroup, because its clearBoxes would otherwise
        // empty the box again.
        letPendingRun();
        txtBegin->setText(text);
    }
    myIsLoading = false;
}

ModifyCustomDialog::~ModifyCustomDialog() = default;

void ModifyCustomDialog::keyPressEvent(QKeyEvent* event)
{
    if (!takeClosingKey(event))
        QDialog::keyPressEvent(event);
}

// Rebuilds the group combo from a fresh connection and chooses the first group, setting myID to
// its id, or leaves myID at -1 when there are no groups. Answers false when the file cannot be
// opened or the groups cannot be read.
bool ModifyCustomDialog::goTypes()
{
    myID = -1;
    comGroups->clear();
    lstGroupsIndex.clear();
    // A fresh connection each time, in place of the one before.
    m_db = std::make_unique<SnippetDatabase>(QStringLiteral("editor"));
    bool ok = m_db->open(SnippetDatabase::userPath());
    if (ok) {
        const auto groups = m_db->groups();
        ok = groups.has_value();
        if (ok) {
            QStringList names;
            for (const SnippetGroup& g : *groups) {
                names << g.name;
                lstGroupsIndex << g.typeId;
            }
            comGroups->addItems(names);
        }
    }
    // With no groups, as after a failure, the editing controls are disabled.
    if (comGroups->count() > 0) {
        chooseGroup(0);
        myID = lstGroupsIndex.at(0).toLongLong();
    }
    GomyTypesVis(comGroups->count() > 0);
    return ok;
}

// Switches the item-editing buttons and boxes and Delete Group together. New Group and the move
// arrows are not touched.
void ModifyCustomDialog::GomyTypesVis(bool mybol)
{
    for (QWidget* w : std::initializer_list<QWidget*>{cmdAddTag, cmdReplace, cmdClear, cmdDelete, cmdDeleteGroup,
                                                      txtDescription, txtBegin, txtEnd})
        w->setEnabled(mybol);
}

void ModifyCustomDialog::GoAttribs(qint64 group)
{
    myIsLoading = true;
    // Signals are blocked so that clearing and refilling the list cannot choose a row and
    // overwrite the boxes.
    const QSignalBlocker block(lstCustom);
    lstCustom->clear();
    lstTagLeft.clear();
    lstTagRight.clear();
    lstID.clear();
    // A file that could not be opened has already been reported.
    if (m_db && m_db->isOpen()) {
        // Row i of the list, lstTagLeft, lstTagRight and lstID all describe the same item, and the
        // other methods index them by list row.
        if (const auto items = m_db->items(group)) {
            QStringList descriptions;
            descriptions.reserve(int(items->size()));
            for (const SnippetItem& item : *items) {
                descriptions << item.text.description;
                lstTagLeft << item.text.begin;
                lstTagRight << item.text.end;
                lstID << item.id;
            }
            lstCustom->addItems(descriptions);
        } else {
            reportFailure();
        }
    }
    // The flag is cleared whatever it was before, which also ends a load that a caller such as
    // reloadKeepingBoxes began.
    myIsLoading = false;
}

// Answers 0 when no group is current. An index with no stored id also answers 0, because value
// gives an empty entry.
qint64 ModifyCustomDialog::chosenGroup() const
{
    const int index = comGroups->currentIndex();
    return index < 0 ? 0 : lstGroupsIndex.value(index).toLongLong();
}

void ModifyCustomDialog::chooseGroup(int index)
{
    comGroups->setCurrentIndex(index);
    groupChosen(index);
}

void ModifyCustomDialog::groupChosen(int)
{
    // During a load the caller fills the list itself, so the boxes keep their contents.
    if (myIsLoading)
        return;
    clearBoxes();
    GoAttribs(chosenGroup());
}

void ModifyCustomDialog::itemChosen(int row)
{
    // Choices made while a move or a quiet selection is under way leave the boxes alone, as do
    // rows outside the parallel lists.
    if (myIsMoving || row < 0 || row >= lstID.size())
        return;
    txtDescription->setText(lstCustom->item(row)->text());
    txtBegin->setText(lstTagLeft.at(row));
    txtEnd->setText(lstTagRight.at(row));
}

// Restores the earlier flag value, so a call from inside moveItem leaves the move's flag set.
void ModifyCustomDialog::selectQuietly(int row)
{
    const bool moving = myIsMoving;
    myIsMoving = true;
    lstCustom->setCurrentRow(row);
    myIsMoving = moving;
}

void ModifyCustomDialog::reportFailure()
{
    // Shows the database's error description, or an empty message when there is no connection.
    DialogSeam::message(m_db ? m_db->error().description : QString(), MsgButtons::Ok, MsgIcon::Critical,
                        QString(), this);
}

void ModifyCustomDialog::reportMissing()
{
    DialogSeam::message(QStringLiteral("The snippet database %1 no longer holds this item; the lists show what it holds now.")
                            .arg(m_db->path()),
                        MsgButtons::Ok, MsgIcon::Warning, QString(), this);
}

// Reloads the groups and items after a failed write while keeping the boxes: myIsLoading stops
// goTypes from clearing them, and GoAttribs turns the flag off. The former group and row are
// chosen again if they still exist, so with row 5 and only three rows left, no row is current.
void ModifyCustomDialog::reloadKeepingBoxes()
{
    const int group = comGroups->currentIndex();
    const int row = lstCustom->currentRow();
    myIsLoading = true;
    if (!goTypes())
        reportFailure();
    if (group >= 0 && group < comGroups->count())
        comGroups->setCurrentIndex(group);
    GoAttribs(chosenGroup());
    selectQuietly(row < lstCustom->count() ? row : -1);
}

void ModifyCustomDialog::clearBoxes()
{
    txtDescription->clear();
    txtBegin->setText(QString());
    txtEnd->setText(QString());
}

void ModifyCustomDialog::addItem()
{
    const QString description = txtDescription->text();
    if (!m_db->addItem(chosenGroup(), {description, txtBegin->text(), txtEnd->text()})) {
        reportFailure();
        reloadKeepingBoxes();
        return;
    }
    GoAttribs(chosenGroup());
    // Searching from the last row means that, when several items share the description, the lowest
    // of them is chosen.
    for (int row = lstCustom->count() - 1; row >= 0; --row) {
        if (lstCustom->item(row)->text() == description) {
            lstCustom->setCurrentRow(row);
            itemChosen(row);
            break;
        }
    }
}

void ModifyCustomDialog::replaceItem()
{
    // With no current row, myIndex is -1 and lstID.value gives an empty id. A Missing outcome then
    // falls through to a plain refresh with no warning.
    myIndex = lstCustom->currentRow();
    const QString id = lstID.value(myIndex);
    const auto outcome = m_db->replaceItem(id.toLongLong(), {txtDescription->text(), txtBegin->text(), txtEnd->text()});
    if (outcome == SnippetDatabase::Outcome::Failed) {
        reportFailure();
        reloadKeepingBoxes();
        return;
    }
    if (outcome == SnippetDatabase::Outcome::Missing && !id.isEmpty()) {
        reportMissing();
        reloadKeepingBoxes();
        return;
    }
    GoAttribs(chosenGroup());
    // The same row is chosen again and its stored texts are loaded into the boxes.
    if (myIndex >= 0 && myIndex < lstCustom->count()) {
        lstCustom->setCurrentRow(myIndex);
        itemChosen(myIndex);
    }
}

void ModifyCustomDialog::deleteItem()
{
    const int row = lstCustom->currentRow();
    if (row < 0) {
        DialogSeam::message(QStringLiteral("You must select a custom text item!"), MsgButtons::Ok, MsgIcon::None,
                            QString(), this);
        return;
    }
    if (DialogSeam::message(QStringLiteral("Delete Custom Text ?"), MsgButtons::YesNo, MsgIcon::Question,
                            QStringLiteral("Are you sure ?"), this, MsgDefault::No)
        != MsgYes)
        return;
    // The row above is chosen afterwards: deleting row 3 selects row 2, and deleting row 0 selects
    // the row that moves up into place 0.
    myIndex = qMax(row - 1, 0);
    const auto outcome = m_db->deleteItem(lstID.value(row).toLongLong());
    if (outcome != SnippetDatabase::Outcome::Done) {
        if (outcome == SnippetDatabase::Outcome::Failed)
            reportFailure();
        else
            reportMissing();
        reloadKeepingBoxes();
        return;
    }
    GoAttribs(chosenGroup());
    if (lstCustom->count() > 0) {
        lstCustom->setCurrentRow(myIndex);
        itemChosen(myIndex);
    }
}

void ModifyCustomDialog::newGroup()
{
    const std::optional<QString> answer =
        DialogSeam::input(QStringLiteral("New Group Name ?"), QStringLiteral("New Group"), QString(), this);
    // A cancelled prompt or an empty name adds nothing.
    if (!answer || answer->isEmpty())
        return;
    if (!m_db->addGroup(*answer)) {
        reportFailure();
        reloadKeepingBoxes();
        return;
    }
    letPendingRun();
    // goTypes chooses the first group, and the loop then chooses the new group by name, taking the
    // lowest one if several share that name.
    if (!goTypes())
        reportFailure();
    letPendingRun();
    for (int i = comGroups->count() - 1; i >= 0; --i) {
        if (comGroups->itemText(i) == *answer) {
            comGroups->setCurrentIndex(i);
            clearBoxes();
            break;
        }
    }
    letPendingRun();
    GoAttribs(chosenGroup());
}

void ModifyCustomDialog::deleteGroup()
{
    if (DialogSeam::message(QStringLiteral("Delete Group ?"), MsgButtons::YesNo, MsgIcon::Question,
                            QStringLiteral("Are you sure ?"), this, MsgDefault::No)
        != MsgYes)
        return;
    const auto outcome = m_db->deleteGroup(chosenGroup());
    if (outcome != SnippetDatabase::Outcome::Done) {
        if (outcome == SnippetDatabase::Outcome::Failed)
            reportFailure();
        else
            reportMissing();
        reloadKeepingBoxes();
        return;
    }
    letPendingRun();
    // The index is read before goTypes refills the combo. The group above is then chosen, so
    // deleting index 2 selects 1 and deleting index 0 selects 0.
    const int k = comGroups->currentIndex();
    if (!goTypes())
        reportFailure();
    letPendingRun();
    if (comGroups->count() > 0)
        comGroups->setCurrentIndex(qMax(k - 1, 0));
    GoAttribs(chosenGroup());
}

void ModifyCustomDialog::moveItem(int step)
{
    // myIsMoving stops setCurrentRow below from loading the boxes.
    myIsMoving = true;
    const int p = lstCustom->currentRow();
    const int q = p + step;
    // Only the texts trade places, and lstID keeps its order. With no current row, or at the edge
    // the move would pass, nothing is swapped, but the group is still written when it has items.
    if (p >= 0 && q >= 0 && q < lstCustom->count()) {
        lstTagLeft.swapItemsAt(p, q);
        lstTagRight.swapItemsAt(p, q);
        const QString upper = lstCustom->item(p)->text();
        lstCustom->item(p)->setText(lstCustom->item(q)->text());
        lstCustom->item(q)->setText(upper);
        lstCustom->setCurrentRow(q);
    }
    if (lstID.isEmpty()) {
        myIsMoving = false;
        return;
    }
    // The ids keep their places: each row takes the texts now at its place.
    std::vector<SnippetRow> rows;
    rows.reserve(lstID.size());
    // Suppose row 0 is id 7 showing A and row 1 is id 9 showing B; after B moves up, id 7 holds B
    // and id 9 holds A.
    for (int i = 0; i < lstID.size(); ++i)
        rows.push_back({lstID.at(i).toLongLong(), {lstCustom->item(i)->text(), lstTagLeft.at(i), lstTagRight.at(i)}});
    const auto outcome = m_db->rewriteGroup(chosenGroup(), rows);
    if (outcome != SnippetDatabase::Outcome::Done) {
        if (outcome == SnippetDatabase::Outcome::Failed)
            reportFailure();
        else
            reportMissing();
        // The move was rolled back: the lists show the file again.
        reloadKeepingBoxes();
        // After the reload, the original row is chosen again without loading it into the boxes.
        if (p >= 0 && p < lstCustom->count())
            selectQuietly(p);
    }
    myIsMoving = false;
}

void showModifyCustom(QWidget* owner)
{
    // The dialog lives on the stack and is shown modally through the dialog seam, so it is
    // destroyed when the call returns.
    ModifyCustomDialog dialog(owner);
    DialogSeam::exec(&dialog);
}

} // namespace tw
