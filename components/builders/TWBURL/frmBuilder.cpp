/*
 * Composes a URL from a chosen scheme and separate server, port, folder, file and anchor fields,
 * and shows it in the URL field, whose text OK hands back for insertion. The constructor lays out
 * the form and connects every part field and the scheme list to lab, so the URL is rebuilt after
 * each change. The m_composing flag keeps lab from running again inside itself when it empties or
 * trims a field. For the mailto, news and newsrc schemes the port, folder, file and anchor rows
 * are hidden and emptied. The Local button fills the anchor from the whole document text.
 */
#include "frmBuilder.h"

#include "components/common/BuilderBase.h"
#include "components/common/BuilderCalls.h"
#include "platform/ChoiceList.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {
// Order matters: kMailto, kNews and kNewsrc below are positions in this list, and position 0 adds
// no prefix at all.
const QStringList kSchemes = {
    QStringLiteral("none"),    QStringLiteral("http://"),   QStringLiteral("ftp://"),  QStringLiteral("gopher://"),
    QStringLiteral("afs://"),  QStringLiteral("file://"),   QStringLiteral("telnet://"), QStringLiteral("wais://"),
    QStringLiteral("nntp://"), QStringLiteral("mailto:"),   QStringLiteral("news:"),   QStringLiteral("newsrc:"),
};
// Indexes into kSchemes; reordering that list needs these changed with it.
constexpr int kMailto = 9;
constexpr int kNews = 10;
constexpr int kNewsrc = 11;
const QLatin1Char kSlash('/');
} // namespace

frmBuilder::frmBuilder() : BuilderDialog(QStringLiteral("frmBuilder"), QStringLiteral("URL Builder"), 215)
{
    setDesignSize(6600, 5400);
    auto* layout = new QGridLayout(body());

    auto* listCaption = new QLabel(QStringLiteral("Resource Type :"), body());
    listCaption->setObjectName(QStringLiteral("Label1"));
    auto* schemes = new tw::ChoiceList(body());
    List1 = schemes;
    List1->setObjectName(QStringLiteral("List1"));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setMaximumWidth(110);
    listCaption->setBuddy(List1);
    layout->addWidget(listCaption, 0, 0);
    // The list fills column 0 from row 1 through row 6, beside the five captioned fields.
    layout->addWidget(List1, 1, 0, 6, 1);

    // Makes a captioned box in columns 1 and 2 of the given row and stores both widgets through
    // the reference parameters, so the members point at them afterwards.
    auto addField = [&](int row, QLabel*& label, const QString& labelName, const QString& caption, QLineEdit*& box,
                        const QString& boxName) {
        label = new QLabel(caption, body());
        label->setObjectName(labelName);
        box = new QLineEdit(body());
        box->setObjectName(boxName);
        label->setBuddy(box);
        layout->addWidget(label, row, 1);
        layout->addWidget(box, row, 2);
    };
    addField(1, Label2, QStringLiteral("Label2"), QStringLiteral("Server :"), Text1, QStringLiteral("Text1"));
    addField(2, Label3, QStringLiteral("Label3"), QStringLiteral("Port :"), Text2, QStringLiteral("Text2"));
    Text2->setMaximumWidth(70);
    addField(3, Label6, QStringLiteral("Label6"), QStringLiteral("Dir :"), Text3, QStringLiteral("Text3"));
    addField(4, Label4, QStringLiteral("Label4"), QStringLiteral("File :"), Text4, QStringLiteral("Text4"));
    addField(5, Label5, QStringLiteral("Label5"), QStringLiteral("Anchor :"), Text5, QStringLiteral("Text5"));
    // Shares the anchor row in column 3; hidden here, lab's visibility loop shows it again
    // whenever a path scheme is composed.
    Command3 = new QPushButton(QStringLiteral("&Local"), body());
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->hide();
    layout->addWidget(Command3, 5, 3);

    QLabel* Label8 = nullptr;
    // The URL row is first placed like the others, then removed and re-added so its bold caption
    // sits in column 0 and the box spans three columns.
    addField(7, Label8, QStringLiteral("Label8"), QStringLiteral("URL :"), Text6, QStringLiteral("Text6"));
    QFont bold = Label8->font();
    bold.setBold(true);
    Label8->setFont(bold);
    layout->removeWidget(Label8);
    layout->removeWidget(Text6);
    layout->addWidget(Label8, 7, 0);
    layout->addWidget(Text6, 7, 1, 1, 3);
    selectAllOnFocus(Text6);
    layout->setColumnStretch(2, 1);

    addHelpButton(QStringLiteral("cmdHelp"))->setToolTip(QStringLiteral("Show help"));
    QPushButton* Command2 = addRightButton(QStringLiteral("Command2"), QStringLiteral("&OK"));
    Command2->setToolTip(QStringLiteral("Clcik this when done"));
    Command2->setDefault(true);
    addCancelButton(QStringLiteral("Command1"))->setToolTip(QStringLiteral("Cancel URL wizard"));

    for (QLineEdit* box : {Text1, Text2, Text3, Text4, Text5})
        connect(box, &QLineEdit::textChanged, this, &frmBuilder::lab);
    // A click on the scheme already chosen recomposes too, over a URL typed by hand.
    connect(schemes, &tw::ChoiceList::rowChosen, this, &frmBuilder::lab);
    connect(Command3, &QPushButton::clicked, this, &frmBuilder::chooseLocalAnchor);
    // Returns the URL field as it stands, so a hand edit made after the last composition is kept.
    connect(Command2, &QPushButton::clicked, this, [this] { finish(tw::ReturnInsert, Text6->text()); });

    // Load step: empty fields, then the schemes; selecting "none" runs the first composition.
    for (QLineEdit* box : {Text1, Text2, Text3, Text4, Text5})
        box->clear();
    List1->addItems(kSchemes);
    List1->setCurrentRow(0);
}

void frmBuilder::lab()
{
    // The composition empties and trims fields itself; those changes are part of this run.
    if (m_composing)
        return;
    m_composing = true;
    const int scheme = List1->currentRow();
    const bool addressOnly = scheme == kMailto || scheme == kNews || scheme == kNewsrc;
    Label2->setText(scheme == kMailto ? QStringLiteral("E-Mail :")
                    : addressOnly     ? QStringLiteral("Group :")
                                      : QStringLiteral("Server :"));
    for (QWidget* w : std::initializer_list<QWidget*>{Text2, Text3, Text4, Text5, Label3, Label4, Label5, Label6, Command3})
        w->setVisible(!addressOnly);
    if (addressOnly)
        for (QLineEdit* box : {Text2, Text3, Text4, Text5})
            box->clear();

    // A row of 0 (the "none" entry) or -1 (nothing selected) adds no prefix.
    QString url = scheme > 0 ? List1->item(scheme)->text() : QString();
    url += Text1->text();
    if (!addressOnly) {
        // An address or a group takes no path after it.
        if (!Text2->text().isEmpty())
            url += QLatin1Char(':') + Text2->text() + kSlash;
        QString folder = Text3->text();
        qsizetype slashes = 0;
        // Counts the leading slashes so that all of them, not just one, are stripped.
        while (slashes < folder.size() && folder.at(slashes) == kSlash)
            ++slashes;
        if (slashes > 0) {
            folder.remove(0, slashes);
            // Writing the trimmed folder back fires textChanged, which the m_composing check above
            // swallows.
            Text3->setText(folder);
        }
        if (!url.endsWith(kSlash))
            url += kSlash;
        url += folder;
        if (!url.endsWith(kSlash))
            url += kSlash;
        url += Text4->text();
        if (!Text5->text().isEmpty())
            url += QLatin1Char('#') + Text5->text();
        // With no scheme and only an anchor "top" the steps give "/#top"; dropping the slash
        // leaves "#top", a link within the page.
        if (url.startsWith(QStringLiteral("/#")))
            url.remove(0, 1);
    }
    Text6->setText(url);
    m_composing = false;
}

// Asks for an anchor from the whole document text, using the program path from the shared builder
// state; a cancelled choice changes nothing.
void frmBuilder::chooseLocalAnchor()
{
    const tw::BuilderState& state = tw::builderState();
    const auto chosen = tw::builder::chooseAnchor(state.appPath, state.allText, this);
    if (!chosen)
        return;
    // Keeps all but the chosen value's first character, since lab puts the "#" before the anchor
    // itself.
    Text5->setText(chosen->mid(1));
    lab();
}
