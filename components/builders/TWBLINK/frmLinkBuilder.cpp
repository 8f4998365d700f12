/*
 * Builds an HTML anchor tag from a destination, an optional target and name, and the link text,
 * and hands it to the host. The constructor lays out and wires the widgets, then fills the
 * defaults. go() composes the tag into the library-wide work text, which To Doc and Preview read
 * right after calling it. The URL builder, stored URLs, the anchor picker and the file dialog all
 * deliver through takeDestination, and any change to the destination re-evaluates the
 * internal-anchor note.
 */
#include "frmLinkBuilder.h"

#include "components/common/BuilderBase.h"
#include "components/common/BuilderCalls.h"
#include "components/common/ComponentLibraryBase.h"
#include "components/common/MultiLineEdit.h"
#include "components/common/QuotedValue.h"
#include "model/FileTypeList.h"
#include "platform/FileLink.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"

#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QUrl>

namespace {
// webAddress uses this to reject a double quote, which would end the quoted href that creditBlock
// wraps the site in.
const QLatin1Char kQ('"');
const QString kCrLf = QStringLiteral("\r\n");
// Longer than any address a credit line needs; anything longer is not taken.
constexpr qsizetype kMaxSiteLength = 2048;

// The maker's site when it is a plain web address that can stand inside a quoted attribute.
QString webAddress(const QString& setting)
{
    // The checks run cheapest first: empty or overlong text, then characters that would break the
    // attribute or the markup, then a strict parse. For example, an address with an ftp scheme, or
    // an http one with no host, returns an empty string.
    const QString text = setting.trimmed();
    if (text.isEmpty() || text.size() > kMaxSiteLength)
        return QString();
    for (QChar c : text)
        if (c.isSpace() || c == kQ || c == QLatin1Char('<') || c == QLatin1Char('>') || c.unicode() < 0x20)
            return QString();
    // StrictMode makes the parse fail on text that is not a valid URL rather than correcting it.
    // The scheme is lowercased so that HTTPS passes as well as https.
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return QString();
    return text;
}
} // namespace

// Function-local statics hold one value per process, shared by every dialog this library opens and
// set through clsBuilder's setters. browse reads them only when clicked, so any value set before
// the click is used.
QString& frmLinkBuilder::curfilepath()
{
    static QString path;
    return path;
}

QString& frmLinkBuilder::myFILETYPES()
{
    static QString types;
    return types;
}

// Holds the link from the last go() or credit-button click; the insert and preview handlers pass
// it on right after writing it.
QString& frmLinkBuilder::workHtml()
{
    static QString html;
    return html;
}

// All widgets are built before the load step at the end, which writes into Text1, Text3, Combo1
// and Text2.
frmLinkBuilder::frmLinkBuilder() : BuilderDialog(QStringLiteral("frmLinkBuilder"), QStringLiteral("Link Builder"), 230)
{
    setDesignSize(7200, 5700);
    auto* layout = new QGridLayout(body());

    auto* frame = new QHBoxLayout;
    auto* Label1 = new QLabel(QStringLiteral("URL Destination (HREF) :"), body());
    Label1->setObjectName(QStringLiteral("Label1"));
    Label3 = new QLabel(QStringLiteral("( Internal )"), body());
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->hide();
    auto* Command9 = new QPushButton(QStringLiteral("Link to Brindle"), body());
    Command9->setObjectName(QStringLiteral("Command9"));
    frame->addWidget(Label1);
    frame->addWidget(Label3);
    frame->addStretch(1);
    frame->addWidget(Command9);
    layout->addLayout(frame, 0, 0, 1, 3);

    auto* Image1 = new QToolButton(body());
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAutoRaise(true);
    Image1->setIcon(style()->standardIcon(QStyle::SP_DirLinkIcon));
    Image1->setToolTip(QStringLiteral("Stored URLs"));
    Text1 = new QLineEdit(body());
    Text1->setObjectName(QStringLiteral("Text1"));
    selectAllOnFocus(Text1);
    Label1->setBuddy(Text1);
    setFirstField(Text1);
    layout->addWidget(Image1, 1, 0);
    layout->addWidget(Text1, 1, 1, 1, 2);

    auto* row = new QHBoxLayout;
    auto button = [this, row](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, body());
        b->setObjectName(QLatin1String(name));
        row->addWidget(b);
        return b;
    };
    QPushButton* Command1 = button("Command1", QStringLiteral("&URL Build"));
    QPushButton* Command10 = button("Command10", QStringLiteral("Stored"));
    Command10->setIcon(style()->standardIcon(QStyle::SP_DirLinkIcon));
    QPushButton* Command7 = button("Command7", QStringLiteral("&Anchor"));
    QPushButton* Command2 = button("Command2", QStringLiteral("&Browse"));
    row->addStretch(1);
    layout->addLayout(row, 2, 1, 1, 2);

    auto* Label4 = new QLabel(QStringLiteral("Name :"), body());
    Label4->setObjectName(QStringLiteral("Label4"));
    Text3 = new QLineEdit(body());
    Text3->setObjectName(QStringLiteral("Text3"));
    Label4->setBuddy(Text3);
    auto* Label5 = new QLabel(QStringLiteral("Target :"), body());
    Label5->setObjectName(QStringLiteral("Label5"));
    Combo1 = new QComboBox(body());
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Label5->setBuddy(Combo1);
    auto* names = new QHBoxLayout;
    names->addWidget(Text3, 1);
    names->addWidget(Label5);
    names->addWidget(Combo1, 1);
    layout->addWidget(Label4, 3, 0, 1, 1);
    layout->addLayout(names, 3, 1, 1, 2);

    auto* Label2 = new QLabel(QStringLiteral("Link Text / Description :"), body());
    Label2->setObjectName(QStringLiteral("Label2"));
    Text2 = new tw::MultiLineEdit(body());
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text2->setTabChangesFocus(true);
    Label2->setBuddy(Text2);
    layout->addWidget(Label2, 4, 0, 1, 3);
    layout->addWidget(Text2, 5, 0, 1, 3);
    layout->setRowStretch(5, 1);
    layout->setColumnStretch(2, 1);

    addHelpButton(QStringLiteral("cmdHelp"));
    QPushButton* Command4 = addLeftButton(QStringLiteral("Command4"), QStringLiteral("&Preview"));
    QPushButton* Command6 = addRightButton(QStringLiteral("Command6"), QStringLiteral("&Quick"));
    QPushButton* Command3 = addRightButton(QStringLiteral("Command3"), QStringLiteral("&To Doc"));
    Command3->setDefault(true);
    addCancelButton(QStringLiteral("Command5"));

    // go() must run first, because finish hands over whatever workHtml() holds, which could
    // otherwise be the previous link or the credit block.
    connect(Command3, &QPushButton::clicked, this, [this] {
        go();
        finish(tw::ReturnInsert, workHtml());
    });
    // Quick ignores every field, inserts an empty anchor skeleton and leaves workHtml() untouched.
    connect(Command6, &QPushButton::clicked, this,
            [this] { finish(tw::ReturnInsert, QStringLiteral("<a href=\"\"></a>")); });
    connect(Command4, &QPushButton::clicked, this, [this] {
        go();
        tw::builder::showPreview(workHtml(), tw::ComponentLibraryBase::libraryFolder(), this);
    });
    // The stored site may be empty or anything typed; creditBlock links it only when webAddress
    // accepts it. The date is today's, in the system locale's short format.
    connect(Command9, &QPushButton::clicked, this, [this] {
        const QString site = tw::Settings::get(tw::keys::appMain, tw::keys::secWebLinks, tw::keys::makerSite2);
        workHtml() = creditBlock(site, QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
        finish(tw::ReturnInsert, workHtml());
    });
    // takeDestination ignores an empty result, so Text1 keeps its text when the URL builder
    // returns nothing.
    connect(Command1, &QPushButton::clicked, this, [this] {
        const tw::BuilderState& s = tw::builderState();
        takeDestination(tw::builder::runBuilder(QStringLiteral("TWBURL.clsBuilder"), QStringLiteral("TWBURL.DLL"),
                                                s.appPath, s.allText, s.selectedText, this));
    });
    connect(Command10, &QPushButton::clicked, this, &frmLinkBuilder::storedUrl);
    connect(Image1, &QToolButton::clicked, this, &frmLinkBuilder::storedUrl);
    connect(Command7, &QPushButton::clicked, this, [this] {
        const tw::BuilderState& s = tw::builderState();
        auto anchor = tw::builder::chooseAnchor(s.appPath, s.allText, this);
        // Picked anchors are put in fragment form: top becomes #top, #top stays as it is, and the
        // change to Text1 then shows the internal note.
        if (anchor && !anchor->startsWith(QLatin1Char('#')))
            anchor->prepend(QLatin1Char('#'));
        takeDestination(anchor);
    });
    connect(Command2, &QPushButton::clicked, this, &frmLinkBuilder::browse);
    // The note follows the target box as designed, and the destination itself,
    // which an anchor pick or a typed "#" changes.
    connect(Combo1, &QComboBox::editTextChanged, this, &frmLinkBuilder::updateInternalNote);
    connect(Text1, &QLineEdit::textChanged, this, &frmLinkBuilder::updateInternalNote);

    // Load step.
    Text2->setText(tw::builderState().selectedText);
    Text1->clear();
    Text3->clear();
    Combo1->clear();
    Combo1->addItems({QStringLiteral("_blank"), QStringLiteral("_self"), QStringLiteral("_parent"),
                      QStringLiteral("_top")});
    // Index -1 together with empty edit text leaves no target chosen, so go() omits TARGET until
    // one is picked or typed.
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QString());
}

// Only a non-empty target and name add attributes. Example: destination a.htm, target _blank, no
// name and text Home give <a href= with the quoted a.htm, then TARGET= with the quoted _blank,
// then >Home</a>. The link text goes in as typed, without quoting.
void frmLinkBuilder::go()
{
    QString html = QStringLiteral("<a href=") + tw::quotedValue(Text1->text());
    if (!Combo1->currentText().isEmpty())
        html += QStringLiteral(" TARGET=") + tw::quotedValue(Combo1->currentText());
    if (!Text3->text().isEmpty())
        html += QStringLiteral(" NAME=") + tw::quotedValue(Text3->text());
    html += QLatin1Char('>') + Text2->text() + QStringLiteral("</a>");
    workHtml() = html;
}

// With an accepted site, the fixed name becomes a link to it; with an empty or rejected site it
// stays plain text. The block starts and ends with CRLF, and each comment line and the credit line
// sit on lines of their own.
QString frmLinkBuilder::creditBlock(const QString& makerSite, const QString& date)
{
    const QString site = webAddress(makerSite);
    const QString product = site.isEmpty() ? QStringLiteral("Tarnwick")
                                           : QStringLiteral("<a href=\"") + site + QStringLiteral("\">Tarnwick</a>");
    return kCrLf + QStringLiteral("<!-- Link to the Tarnwick home page -->") + kCrLf
           + QStringLiteral("<br><small><b><i>Made with</i></b></small> ") + product + QLatin1Char(' ') + date + kCrLf
           + QStringLiteral("<!-- ---------------------------------- -->") + kCrLf;
}

void frmLinkBuilder::updateInternalNote()
{
    // Both Text1 and Combo1 changes call this, but it reads only Text1, so the note depends on the
    // destination alone.
    Label3->setVisible(Text1->text().startsWith(QLatin1Char('#')));
}

void frmLinkBuilder::takeDestination(const std::optional<QString>& url)
{
    if (!url)
        return;
    Text1->setText(*url);
    Text1->setFocus();
}

void frmLinkBuilder::storedUrl()
{
    const tw::BuilderState& s = tw::builderState();
    takeDestination(tw::builder::pickStoredUrl(s.appPath, s.allText, s.selectedText, this));
}

void frmLinkBuilder::browse()
{
    // The folder the host hands over; when it is gone or names a file, the
    // folder of the user's files.
    const QFileInfo start(curfilepath());
    const QString folder = !curfilepath().isEmpty() && start.isDir() ? curfilepath() : tw::dialogStartFolder();
    // The filter is made of pipe-separated description and pattern pairs. The HTML entry always
    // comes first, and myFILETYPES is appended after its closing pipe, so it has to continue the
    // same format.
    const auto choice = tw::builder::chooseFile(QStringLiteral("Link File"),
                                                QStringLiteral("Default (*.htm;*.html)|*.htm;*.html|") + myFILETYPES(),
                                                folder, this);
    // tw::fileLinkFromPath turns the chosen path into a link before it becomes the destination;
    // with no choice, Text1 is left alone.
    if (choice)
        takeDestination(tw::fileLinkFromPath(choice->filePath));
}
