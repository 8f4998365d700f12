/*
 * A six-stage wizard in a QStackedWidget. Stage 1 lists *.tpl templates and shows the chosen one's
 * header; stages 2 to 6 collect title, heading, wallpaper, picture, text, three links, author and
 * e-mail. Each buildStageN call appends its stage to m_stageFrames, so stage numbers are positions
 * in that list and the build order must stay 1 to 6. Finished rereads the template at
 * g_templatePath, fills homepage::Entries and returns buildHomePage's result as a new document.
 * The Text and Check arrays are indexed by the numbers in the widget names, with Text5 held
 * separately as a multi-line editor.
 */
#include "Homewiz.h"

#include "HomePage.h"

#include "components/common/BuilderBase.h"
#include "components/common/BuilderCalls.h"
#include "platform/ChoiceList.h"
#include "components/common/MultiLineEdit.h"
#include "model/FileTypeList.h"
#include "platform/Busy.h"
#include "platform/DialogSeam.h"
#include "platform/FileLink.h"
#include "platform/TextCodec.h"

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// This library's state: the chosen template and the last page made.
QString g_templatePath;
// Holds the page most recently passed to finish.
QString g_pageText;

// Shown both when a template's header cannot be read and when the template cannot be read at
// Finished.
const QString kCantOpen = QStringLiteral("Can't open file!");
const QString kCancelPrompt = QStringLiteral("Quit Home Page Builder ?");

void say(const QString& text, QWidget* parent)
{
    // A message box with only an OK button and no icon.
    tw::DialogSeam::message(text, tw::MsgButtons::Ok, tw::MsgIcon::None, QString(), parent);
}

QLabel* caption(const QString& text, QWidget* parent, QWidget* buddy = nullptr)
{
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}
} // namespace

// Change tracking starts only after all six stages exist, because it reads the Text and Check
// entries they create. Text[5] is never created; slot 5 is Text5. load runs last, so its resets do
// not count as changes.
Homewiz::Homewiz() : BuilderDialog(QStringLiteral("Homewiz"), QStringLiteral("Home Page Wizard"), 285)
{
    setBuilderTitle(QStringLiteral("Home Page Builder"));
    setDesignSize(5790, 6600);
    auto* outer = new QVBoxLayout(body());
    outer->setContentsMargins(4, 4, 4, 4);
    m_stages = new QStackedWidget(body());
    outer->addWidget(m_stages);
    buildStage1();
    buildStage2();
    buildStage3();
    buildStage4();
    buildStage5();
    buildStage6();
    for (int i = 1; i <= 13; ++i)
        trackChanges(i == 5 ? static_cast<QWidget*>(Text5) : Text[i]);
    for (int i = 1; i <= 6; ++i)
        trackChanges(Check[i]);
    load();
}

QGroupBox* Homewiz::addStage(const QString& frameName, int number)
{
    // The box gets its own vertical layout here; later code reaches it through stage->layout() and
    // casts it to QVBoxLayout.
    auto* stage = new QGroupBox(QStringLiteral("Stage %1/6").arg(number), m_stages);
    stage->setObjectName(frameName);
    new QVBoxLayout(stage);
    m_stages->addWidget(stage);
    m_stageFrames.append(stage);
    return stage;
}

QWidget* Homewiz::addInfo(QWidget* stage, const QString& name, const QString& text)
{
    auto* info = new QGroupBox(QStringLiteral("Info"), stage);
    info->setObjectName(name);
    auto* layout = new QVBoxLayout(info);
    auto* l = new QLabel(text, info);
    l->setWordWrap(true);
    layout->addWidget(l);
    stage->layout()->addWidget(info);
    return info;
}

// Buttons created greyed are never enabled again here: Back on stage 1, Finished on stages 1 to 5
// and Next on stage 6.
QPushButton* Homewiz::stageButton(QWidget* stage, const QString& name, const QString& text, bool greyed)
{
    auto* b = new QPushButton(text, stage);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setEnabled(!greyed);
    return b;
}

QWidget* Homewiz::buttonRow(QWidget* stage, const QList<QPushButton*>& left, const QList<QPushButton*>& right)
{
    // The stretch pushes the separator line and the buttons to the bottom of the stage, with left
    // buttons and right buttons split by a second stretch.
    auto* line = new QFrame(stage);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* box = static_cast<QVBoxLayout*>(stage->layout());
    box->addStretch(1);
    box->addWidget(line);
    auto* row = new QHBoxLayout;
    for (QPushButton* b : left)
        row->addWidget(b);
    row->addStretch(1);
    for (QPushButton* b : right)
        row->addWidget(b);
    box->addLayout(row);
    return line;
}

QCheckBox* Homewiz::checkBox(QWidget* stage, const QString& name, const QString& text)
{
    auto* c = new QCheckBox(text, stage);
    c->setObjectName(name);
    return c;
}

// The box takes column 1 and the S, URL and "..." buttons take columns 2 to 4. Column 0 is left
// for a caption the caller may add, as stage 5 does with "URL :". Each button captures this box,
// so it fills only its own row.
QLineEdit* Homewiz::addressRow(QWidget* stage, QGridLayout* grid, int row, const QString& boxName,
                               const QString& stored, const QString& url, const QString& file)
{
    auto* box = new QLineEdit(stage);
    box->setObjectName(boxName);
    tw::BuilderDialog::selectAllOnFocus(box);
    grid->addWidget(box, row, 1);
    auto* s = stageButton(stage, stored, QStringLiteral("S"));
    s->setToolTip(QStringLiteral("Choose a stored URL"));
    auto* u = stageButton(stage, url, QStringLiteral("URL"));
    u->setToolTip(QStringLiteral("Construct a URL"));
    auto* f = stageButton(stage, file, QStringLiteral("..."));
    f->setToolTip(QStringLiteral("Choose a file"));
    int column = 2;
    for (QPushButton* b : {s, u, f}) {
        // Capped at twice the hinted height, but never below 36 pixels.
        b->setMaximumWidth(std::max(36, b->sizeHint().height() * 2));
        grid->addWidget(b, row, column++);
    }
    connect(s, &QPushButton::clicked, this, [this, box] { storedUrl(box); });
    connect(u, &QPushButton::clicked, this, [this, box] { buildUrl(box); });
    connect(f, &QPushButton::clicked, this, [this, box] { chooseFile(box); });
    return box;
}

void Homewiz::buildStage1()
{
    QGroupBox* stage = addStage(QStringLiteral("Frame8"), 1);
    addInfo(stage, QStringLiteral("Frame9"),
            QStringLiteral("This page has a list of home page wizards you can use to create your new home page.\n\n"
                           "Choose which template you wish to use and press `Next` to continue."));
    auto* templates = new QGroupBox(QStringLiteral("Wizard Templates"), stage);
    templates->setObjectName(QStringLiteral("Frame10"));
    auto* grid = new QGridLayout(templates);
    File1 = new tw::ChoiceList(templates);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list spans rows 0 to 6 of column 0. Captions and value labels alternate in rows 0 to 5
    // of column 1, and row 6 takes the spare height.
    grid->addWidget(File1, 0, 0, 7, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // Pointers to the member pointers, so the loop can store each new label in Label21, Label22 or
    // Label23.
    QLabel** fields[] = {&Label21, &Label22, &Label23};
    const char* captions[] = {"Title :", "Author :", "Notes :"};
    for (int i = 0; i < 3; ++i) {
        auto* value = new QLabel(templates);
        value->setObjectName(QStringLiteral("Label%1").arg(21 + i));
        value->setFrameShape(QFrame::Box);
        value->setAutoFillBackground(true);
        // Plain text, so header characters are never read as markup.
        value->setTextFormat(Qt::PlainText);
        value->setWordWrap(true);
        QPalette p = value->palette();
        // Cyan with black text, whatever the palette.
        p.setColor(QPalette::Window, QColor(0, 255, 255));
        p.setColor(QPalette::WindowText, Qt::black);
        value->setPalette(p);
        grid->addWidget(caption(QLatin1String(captions[i]), templates), i * 2, 1);
        grid->addWidget(value, i * 2 + 1, 1);
        *fields[i] = value;
    }
    grid->setRowStretch(6, 1);
    stage->layout()->addWidget(templates);
    static_cast<QVBoxLayout*>(stage->layout())->setStretchFactor(templates, 1);
    // Every choice reads, a click on the template already chosen too (the
    // user may have mended it since "Can't open file!"); the opening does not.
    connect(File1, &tw::ChoiceList::rowChosen, this, &Homewiz::readTemplateHeader);

    auto* cancel = stageButton(stage, QStringLiteral("Command15_4"), QStringLiteral("&Cancel"));
    auto* help = stageButton(stage, QStringLiteral("Command27"), QStringLiteral("&Help"));
    // Next stays disabled after load until a template's header is read successfully.
    Command26 = stageButton(stage, QStringLiteral("Command26"), QStringLiteral("&Next"));
    buttonRow(stage, {cancel, help},
              {stageButton(stage, QStringLiteral("Command18"), QStringLiteral("&Back"), true), Command26,
               stageButton(stage, QStringLiteral("Command16_4"), QStringLiteral("&Finished"), true)});
    connect(cancel, &QPushButton::clicked, this, [this] { cancelAfterAsking(kCancelPrompt); });
    connect(help, &QPushButton::clicked, this,
            [this] { tw::builder::showHelpPage(tw::builderState().appPath, helpPage(), this); });
    // Stage 1's Next goes through nextFromStage1, which records the template path, rather than the
    // generic walk set up in buildStage6.
    connect(Command26, &QPushButton::clicked, this, &Homewiz::nextFromStage1);
}

void Homewiz::buildStage2()
{
    // This stage's buttons are connected by name in buildStage6 through findChild, which returns
    // only one match, so every button name must be unique in the dialog.
    QGroupBox* stage = addStage(QStringLiteral("Frame1"), 2);
    addInfo(stage, QStringLiteral("Frame6_0"),
            QStringLiteral("The `Web Page Title` will appear on the title bar of the web browser that is being used to "
                           "view your page.  It will also apear as the Bookmark title if your page is bookmarked."));
    // Text[2] and Text[4] get their object names later, in buildStage6's naming loop.
    Text[2] = new QLineEdit(stage);
    Text[4] = new QLineEdit(stage);
    stage->layout()->addWidget(caption(QStringLiteral("Web Page Title"), stage, Text[2]));
    stage->layout()->addWidget(Text[2]);
    addInfo(stage, QStringLiteral("Frame7"),
            QStringLiteral("The `Web Page Heading` will appear on your web page as a title i.e. `Welcome to My New Home "
                           "Page`."));
    stage->layout()->addWidget(caption(QStringLiteral("Web Page Heading"), stage, Text[4]));
    stage->layout()->addWidget(Text[4]);
    Check[1] = checkBox(stage, QStringLiteral("Check1"), QStringLiteral("Center on web page"));
    stage->layout()->addWidget(Check[1]);
    buttonRow(stage, {stageButton(stage, QStringLiteral("Command15_1"), QStringLiteral("&CANCEL"))},
              {stageButton(stage, QStringLiteral("Command25"), QStringLiteral("&BACK")),
               stageButton(stage, QStringLiteral("Command2"), QStringLiteral("&NEXT")),
               stageButton(stage, QStringLiteral("Command16_3"), QStringLiteral("&FINISHED"), true)});
}

void Homewiz::buildStage3()
{
    QGroupBox* stage = addStage(QStringLiteral("Frame2"), 3);
    addInfo(stage, QStringLiteral("Frame6_1"),
            QStringLiteral("The `Background Wallpaper` is a tiled picture that is displayed on the back of your web "
                           "page."));
    auto* grid = new QGridLayout;
    // The caption spans columns 1 to 4 so it sits over the box and its three buttons.
    grid->addWidget(caption(QStringLiteral("Background Wallpaper"), stage), 0, 1, 1, 4);
    Text[1] = addressRow(stage, grid, 1, QStringLiteral("Text1"), QStringLiteral("Command28"),
                         QStringLiteral("Command20"), QStringLiteral("Command21"));
    static_cast<QVBoxLayout*>(stage->layout())->addLayout(grid);
    addInfo(stage, QStringLiteral("Frame6_2"), QStringLiteral("A Picture or Logo for your web page."));
    auto* grid2 = new QGridLayout;
    grid2->addWidget(caption(QStringLiteral("Picture / Logo"), stage), 0, 1, 1, 4);
    Text[3] = addressRow(stage, grid2, 1, QStringLiteral("Text3"), QStringLiteral("Command29"),
                         QStringLiteral("Command19"), QStringLiteral("Command9"));
    static_cast<QVBoxLayout*>(stage->layout())->addLayout(grid2);
    Check[2] = checkBox(stage, QStringLiteral("Check2"), QStringLiteral("Center on web page"));
    stage->layout()->addWidget(Check[2]);
    buttonRow(stage, {stageButton(stage, QStringLiteral("Command15_0"), QStringLiteral("&CANCEL"))},
              {stageButton(stage, QStringLiteral("Command8"), QStringLiteral("&BACK")),
               stageButton(stage, QStringLiteral("Command3"), QStringLiteral("&NEXT")),
               stageButton(stage, QStringLiteral("Command16_2"), QStringLiteral("&FINISHED"), true)});
}

void Homewiz::buildStage4()
{
    QGroupBox* stage = addStage(QStringLiteral("Frame3"), 4);
    addInfo(stage, QStringLiteral("Frame6_3"),
            QStringLiteral("Some Text to include on your new home page i.e. something about yourself or about your "
                           "business."));
    // Text5 is read through text(), and its line breaks are converted to CR LF at Finished.
    Text5 = new tw::MultiLineEdit(stage);
    Text5->setObjectName(QStringLiteral("Text5"));
    Text5->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text5->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stage->layout()->addWidget(caption(QStringLiteral("Text to include on page"), stage, Text5));
    stage->layout()->addWidget(Text5);
    static_cast<QVBoxLayout*>(stage->layout())->setStretchFactor(Text5, 1);
    Check[3] = checkBox(stage, QStringLiteral("Check3"), QStringLiteral("Center on web page"));
    stage->layout()->addWidget(Check[3]);
    buttonRow(stage, {stageButton(stage, QStringLiteral("Command15_2"), QStringLiteral("&CANCEL"))},
              {stageButton(stage, QStringLiteral("Command6"), QStringLiteral("&BACK")),
               stageButton(stage, QStringLiteral("Command4"), QStringLiteral("&NEXT")),
               stageButton(stage, QStringLiteral("Command16_1"), QStringLiteral("&FINISHED"), true)});
}

void Homewiz::buildStage5()
{
    QGroupBox* stage = addStage(QStringLiteral("Frame4"), 5);
    addInfo(stage, QStringLiteral("Frame6_4"),
            QStringLiteral("Some Links to other web pages .. you don`t have to include any but `dead end` sites are "
                           "usually annoying."));
    // Text indexes for each link's text box and URL box. finished reads them back as 6 + 2i and 7
    // + 2i, so this table and that arithmetic must agree.
    const struct {
        int text, url;
        const char *stored, *builder, *file;
    } links[] = {{6, 7, "Command30", "Command22", "Command10"},
                 {8, 9, "Command31", "Command23", "Command11"},
                 {10, 11, "Command32", "Command24", "Command12"}};
    for (int i = 0; i < 3; ++i) {
        auto* group = new QGroupBox(QStringLiteral("Link %1").arg(i + 1), stage);
        auto* grid = new QGridLayout(group);
        Text[links[i].text] = new QLineEdit(group);
        grid->addWidget(caption(QStringLiteral("Text :"), group, Text[links[i].text]), 0, 0);
        grid->addWidget(Text[links[i].text], 0, 1, 1, 4);
        // The URL box is named here (Text7, Text9, Text11); the text box is left unnamed and gets
        // "Text6", "Text8" or "Text10" from buildStage6's loop.
        Text[links[i].url] = addressRow(group, grid, 1, QStringLiteral("Text%1").arg(links[i].url),
                                        QLatin1String(links[i].stored), QLatin1String(links[i].builder),
                                        QLatin1String(links[i].file));
        grid->addWidget(caption(QStringLiteral("URL :"), group, Text[links[i].url]), 1, 0);
        stage->layout()->addWidget(group);
    }
    Check[6] = checkBox(stage, QStringLiteral("Check6"), QStringLiteral("Center on web page"));
    stage->layout()->addWidget(Check[6]);
    buttonRow(stage, {stageButton(stage, QStringLiteral("Command15_3"), QStringLiteral("&CANCEL"))},
              {stageButton(stage, QStringLiteral("Command5"), QStringLiteral("&BACK")),
               stageButton(stage, QStringLiteral("Command7"), QStringLiteral("&NEXT")),
               stageButton(stage, QStringLiteral("Command16_0"), QStringLiteral("&FINISHED"), true)});
}

// Must be built last: besides its own stage, it connects the Cancel, Next and Back buttons of
// every earlier stage by name, and those buttons must already exist.
void Homewiz::buildStage6()
{
    QGroupBox* stage = addStage(QStringLiteral("Frame5"), 6);
    addInfo(stage, QStringLiteral("Frame6_5"),
            QStringLiteral("Your Name or Company name you want to be displayed on your web page as a point of contact "
                           "or to show everyone you can make a web page."));
    Text[13] = new QLineEdit(stage);
    stage->layout()->addWidget(caption(QStringLiteral("Author/Company"), stage, Text[13]));
    stage->layout()->addWidget(Text[13]);
    addInfo(stage, QStringLiteral("Frame6_6"),
            QStringLiteral("And last but not least,  your E-Mail address so people can click on a link on your web page "
                           "and E-Mail you comments."));
    Text[12] = new QLineEdit(stage);
    stage->layout()->addWidget(caption(QStringLiteral("Your E-Mail Address"), stage, Text[12]));
    stage->layout()->addWidget(Text[12]);
    Check[4] = checkBox(stage, QStringLiteral("Check4"), QStringLiteral("Center on web page"));
    Check[5] = checkBox(stage, QStringLiteral("Check5"), QStringLiteral("Updated Time and Date"));
    auto* checks = new QHBoxLayout;
    checks->addWidget(Check[4]);
    checks->addWidget(Check[5]);
    checks->addStretch(1);
    static_cast<QVBoxLayout*>(stage->layout())->addLayout(checks);
    auto* cancel = stageButton(stage, QStringLiteral("Command1"), QStringLiteral("&CANCEL"));
    auto* done = stageButton(stage, QStringLiteral("Command13"), QStringLiteral("&FINISHED"));
    buttonRow(stage, {cancel},
              {stageButton(stage, QStringLiteral("Command14"), QStringLiteral("&BACK")),
               stageButton(stage, QStringLiteral("Command17"), QStringLiteral("&NEXT"), true), done});
    // The last stage's Cancel asks nothing.
    connect(cancel, &QPushButton::clicked, this, [this] { finish(tw::ReturnNothing); });
    // Finished exists only on this stage; it is the one Finished button created enabled.
    connect(done, &QPushButton::clicked, this, &Homewiz::finished);

    // Every other Cancel asks after a change; the Next and Back buttons walk the chain.
    for (const char* name : {"Command15_0", "Command15_1", "Command15_2", "Command15_3"})
        connect(findChild<QPushButton*>(QLatin1String(name)), &QPushButton::clicked, this,
                [this] { cancelAfterAsking(kCancelPrompt); });
    // Each button and the stage it shows. Next buttons on stages 2 to 5 go forward and Back
    // buttons on stages 2 to 6 go back. Example: Command25 is stage 2's Back and shows stage 1.
    const struct {
        const char* button;
        int to;
    } walks[] = {{"Command2", 3},  {"Command3", 4}, {"Command4", 5}, {"Command7", 6}, {"Command25", 1},
                 {"Command8", 2},  {"Command6", 3}, {"Command5", 4}, {"Command14", 5}};
    for (const auto& w : walks) {
        // Copied into each lambda so every button keeps its own target.
        const int to = w.to;
        connect(findChild<QPushButton*>(QLatin1String(w.button)), &QPushButton::clicked, this,
                [this, to] { showStage(to); });
    }
    // Boxes created without a name get "Text<i>", matching their index; boxes named in addressRow
    // keep their names.
    for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13})
        if (Text[i]->objectName().isEmpty())
            Text[i]->setObjectName(QStringLiteral("Text%1").arg(i));
    // Together with addressRow, which does the same for 1, 3, 7, 9 and 11, every single-line box
    // selects its contents on focus.
    for (int i : {2, 4, 6, 8, 10, 12, 13})
        tw::BuilderDialog::selectAllOnFocus(Text[i]);
}

// Clears the header labels, disables Next, goes back to stage 1, empties every text box and lists
// the templates again. The check boxes are not reset. The change flag is cleared last.
void Homewiz::load()
{
    Label21->clear();
    Label22->clear();
    Label23->clear();
    Command26->setEnabled(false);
    showStage(1);
    for (int i = 1; i <= 13; ++i)
        if (i == 5)
            Text5->setText(QString());
        else
            Text[i]->clear();
    listTemplates();
    setChanged(false);
}

void Homewiz::showStage(int stage)
{
    // The stage number is 1-based and must be 1 to 6.
    m_stages->setCurrentWidget(m_stageFrames.at(stage - 1));
}

void Homewiz::listTemplates()
{
    // Kept so that later reads use the same folder the names were listed from.
    m_listFolder = tw::builderState().appPath + QStringLiteral("Templates");
    File1->clear();
    // A folder that is missing lists nothing. Name patterns ignore letter case.
    QDir folder(m_listFolder);
    folder.setNameFilters({QStringLiteral("*.tpl")});
    folder.setFilter(QDir::Files);
    folder.setSorting(QDir::Name | QDir::IgnoreCase);
    // entryList gives bare file names; readers join them to m_listFolder with addslash.
    File1->addItems(folder.entryList());
}

void Homewiz::readTemplateHeader()
{
    // With nothing selected, nothing is read.
    const QListWidgetItem* item = File1->currentItem();
    if (!item)
        return;
    std::optional<QString> text;
    {
        // The BusyScope ends with these braces, before any message is shown.
        tw::BusyScope busy;
        text = homepage::readTemplate(tw::builder::addslash(m_listFolder) + item->text());
    }
    // On failure, the labels and the Next button keep whatever state they had before.
    if (!text) {
        say(kCantOpen, this);
        return;
    }
    const homepage::Header header = homepage::templateHeader(*text);
    Label21->setText(header.title);
    Label22->setText(header.author);
    Label23->setText(header.notes);
    Command26->setEnabled(true);
}

void Homewiz::nextFromStage1()
{
    const QListWidgetItem* item = File1->currentItem();
    // With no current item, only the folder is recorded; Finished then fails to read it and shows
    // "Can't open file!".
    g_templatePath = tw::builder::addslash(m_listFolder) + (item ? item->text() : QString());
    showStage(2);
}

// The template is read again at this point rather than reused from the header read. If the read
// fails, a message is shown and the wizard stays open.
void Homewiz::finished()
{
    std::optional<QString> templateText;
    {
        tw::BusyScope busy;
        templateText = homepage::readTemplate(g_templatePath);
    }
    if (!templateText) {
        say(kCantOpen, this);
        return;
    }
    homepage::Entries e;
    e.title = Text[2]->text();
    e.heading = Text[4]->text();
    e.centreHeading = Check[1]->isChecked();
    e.background = Text[1]->text();
    e.picture = Text[3]->text();
    e.centrePicture = Check[2]->isChecked();
    // textWithBreaks treats each CR and the character after it as one break, so the editor's text
    // is first converted to CR LF.
    e.text = tw::TextCodec::convertLineEndings(Text5->text(), tw::LineEnding::CrLf);
    e.centreText = Check[3]->isChecked();
    for (int i = 0; i < 3; ++i) {
        e.linkText[i] = Text[6 + 2 * i]->text();
        e.linkUrl[i] = Text[7 + 2 * i]->text();
    }
    e.centreLinks = Check[6]->isChecked();
    e.email = Text[12]->text();
    e.author = Text[13]->text();
    e.centreContact = Check[4]->isChecked();
    e.showUpdated = Check[5]->isChecked();
    g_pageText = homepage::buildHomePage(*templateText, e);
    // The page is returned as a whole new document.
    finish(tw::ReturnDocument, g_pageText);
}

void Homewiz::buildUrl(QLineEdit* box)
{
    // Unlike storedUrl, the URL builder is started with empty starting values, and it is run from
    // the application folder.
    const auto url = tw::builder::runBuilder(QStringLiteral("TWBURL.clsBuilder"), QStringLiteral("TWBURL.DLL"),
                                             tw::builderState().appPath, QString(), QString(), this);
    if (!url)
        return;
    box->setText(*url);
    box->setFocus();
}

void Homewiz::storedUrl(QLineEdit* box)
{
    const QString current = box->text();
    // The box's current text is passed as both starting values. When nothing is chosen, the box is
    // left unchanged.
    const auto url = tw::builder::pickStoredUrl(tw::builderState().appPath, current, current, this);
    if (!url)
        return;
    box->setText(*url);
    box->setFocus();
}

void Homewiz::chooseFile(QLineEdit* box)
{
    const auto choice = tw::builder::chooseFile(QStringLiteral("File ?"), QStringLiteral("All Files (*.*)|*.*"),
                                                tw::dialogStartFolder(), this);
    // A cancelled choice leaves the box as it was; a chosen file replaces its text with a link
    // made from the path.
    if (choice)
        box->setText(tw::fileLinkFromPath(choice->filePath));
}
