/*
 * Builds a two-tab dialog whose fields go() turns into one IMG or FIG tag, optionally wrapped in
 * an anchor, and stores in the file-scope g_workHtml. Preview and To Doc always call go() first
 * and then read g_workHtml, while Quick inserts a fixed tag without reading any field. The picture
 * folder and the settings entry it is saved under are also file-scope strings. The static
 * settingsEntry and pictureFolder hand them out by reference, so clsBuilder's setters and every
 * dialog share one copy. Browse, URL and Stored fill an address field, and refreshPicture shows
 * the SRC file in Image3.
 */
#include "frmImageBuilder.h"

#include "components/common/BuilderBase.h"
#include "components/common/BuilderCalls.h"
#include "components/common/ComponentLibraryBase.h"
#include "components/common/PictureFile.h"
#include "components/common/QuotedValue.h"
#include "platform/Busy.h"
#include "model/FileTypeList.h"
#include "platform/FileLink.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// This library's work state.
QString g_strREGENTRY;
// This is the file chooser's start folder. Each chosen file replaces it, and savePictureFolder
// writes it under g_strREGENTRY.
QString g_picFolder;
// This holds the last tag go() built. load() resets it to the marker, so nothing from an earlier
// session remains.
QString g_workHtml;

const QString kWorkHtmlMarker = QStringLiteral("<--``3234");
// The SRC is empty, so the inserted tag does not depend on any field.
const QString kQuick = QStringLiteral("<IMG SRC=\"\" ALT=\"_IMAGE_\">");
// Caption and pattern list pairs are separated by '|' and passed unchanged to
// tw::builder::chooseFile.
const QString kFilter = QStringLiteral(
    "All Picture Types|*.gif;*.bmp;*.ico;*.jpg;*.mov;*.avi;*.iff;*.cdr;*.cgm;*.clp;*.cut;*.dib;*.drw;*.dxf;*.gem;"
    "*.hgl;*.img;*.jif;*.lbm;*.mac;*.msp;*.pdm;*.pcd;*.pcx;*.pgm;*.pic;*.png;*.ppm;*.psd;*.ras;*.raw;*.rle;*.tga;"
    "*.tif;*.wmf;*.wpg|All Files (*.*)|*.*");
// Combo2 is filled from this list, so index i shows kAlignments[i]. go() writes the entry only for
// an index above 0, which means "Default" adds no ALIGN.
const QStringList kAlignments = {QStringLiteral("Default"),   QStringLiteral("absbottom"), QStringLiteral("absmiddle"),
                                 QStringLiteral("baseline"),  QStringLiteral("bleedleft"), QStringLiteral("bleedright"),
                                 QStringLiteral("bottom"),    QStringLiteral("left"),      QStringLiteral("middle"),
                                 QStringLiteral("right"),     QStringLiteral("text"),      QStringLiteral("top")};
// The empty first item is index 0, which go() skips, so no CLEAR is written.
const QStringList kClears = {QString(), QStringLiteral("all"), QStringLiteral("left"), QStringLiteral("right")};
// This list and kUnitValues are read with the same index, so they must stay the same length. An
// item added to only one of them makes at() go out of range.
const QStringList kUnits = {QString(), QStringLiteral("default"), QStringLiteral("inch"), QStringLiteral("pixels")};
// What each units item writes: "inch" is written as "en".
const QStringList kUnitValues = {QString(), QStringLiteral("default"), QStringLiteral("en"), QStringLiteral("pixels")};

// The line edit selects all its text when it gets focus, so typing replaces the old value.
QLineEdit* textBox(const QString& name, const QString& tip, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setToolTip(tip);
    tw::BuilderDialog::selectAllOnFocus(box);
    return box;
}

// Auto-default is off so that Enter in a field does not press this button. The default stays with
// To Doc.
QPushButton* button(const QString& name, const QString& text, const QString& tip, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setAutoDefault(false);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return b;
}

// Only Combo1 is created editable. The other lists accept only their items, so go() can index the
// constant lists by position.
QComboBox* comboBox(const QString& name, const QString& tip, const QStringList& items, bool editable, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setToolTip(tip);
    box->setEditable(editable);
    box->addItems(items);
    return box;
}

// The buddy lets the label's mnemonic move focus to its field. Label13 passes nullptr because it
// only captions the picture.
QLabel* label(const QString& name, const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setBuddy(buddy);
    return l;
}
} // namespace

// A boxed frame at least 120 by 90 that grows with the dialog.
PictureBox::PictureBox(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::Box);
    setMinimumSize(120, 90);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Stores the image and schedules a repaint. The image is drawn in paintEvent, not here.
void PictureBox::setPicture(const QImage& picture)
{
    m_picture = picture;
    update();
}

// Draws the frame first, then the image scaled to fill contentsRect. The aspect ratio is not kept.
void PictureBox::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    // With no picture, only the empty frame is shown.
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(contentsRect(), m_picture);
}

// Returns references to the file-scope strings, so an assignment through them changes what every
// dialog in this library reads.
QString& frmImageBuilder::settingsEntry() { return g_strREGENTRY; }
QString& frmImageBuilder::pictureFolder() { return g_picFolder; }

// buildControls must run before setFirstField, because Text8 is null until it is built. load()
// comes last because it resets the built widgets.
frmImageBuilder::frmImageBuilder()
    : BuilderDialog(QStringLiteral("frmImageBuilder"), QStringLiteral("Image Builder"), 260)
{
    setDesignSize(7800, 6900);
    setResizable(true);
    buildControls();
    setFirstField(Text8);
    load();
}

void frmImageBuilder::buildControls()
{
    auto* outer = new QVBoxLayout(body());
    vsIndexTab1 = new QTabWidget(body());
    vsIndexTab1->setObjectName(QStringLiteral("vsIndexTab1"));
    outer->addWidget(vsIndexTab1);

    // "&Image"
    auto* image = new QWidget(vsIndexTab1);
    image->setObjectName(QStringLiteral("tabImage"));
    auto* il = new QGridLayout(image);
    Text8 = textBox(QStringLiteral("Text8"), QStringLiteral("Image location"), image);
    // The caption spans all five columns: the field plus its four buttons.
    il->addWidget(label(QStringLiteral("Label1"), QStringLiteral("Image URL / Location (SRC) :"), Text8, image), 0, 0, 1, 5);
    il->addWidget(Text8, 1, 0);
    QPushButton* Command5 = button(QStringLiteral("Command5"), QStringLiteral("Browse"), QStringLiteral("Choose a file"), image);
    QPushButton* Command4 = button(QStringLiteral("Command4"), QStringLiteral("&URL Build"), QStringLiteral("Construct a URL"), image);
    QPushButton* Command14 = button(QStringLiteral("Command14"), QStringLiteral("Stored"), QStringLiteral("Choose a stored URL"), image);
    QPushButton* cmdRefresh = button(QStringLiteral("cmdRefresh"), QStringLiteral("&Refresh"), QString(), image);
    il->addWidget(Command5, 1, 1);
    il->addWidget(Command4, 1, 2);
    il->addWidget(Command14, 1, 3);
    il->addWidget(cmdRefresh, 1, 4);
    Text3 = textBox(QStringLiteral("Text3"), QStringLiteral("Alternative text"), image);
    il->addWidget(label(QStringLiteral("Label3"), QStringLiteral("Alternative text for text only browsers (ALT) :"), Text3, image),
                  2, 0, 1, 5);
    il->addWidget(Text3, 3, 0, 1, 5);
    Image3 = new PictureBox(image);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setToolTip(QStringLiteral("Display of Image"));
    il->addWidget(label(QStringLiteral("Label13"), QStringLiteral("Example :"), nullptr, image), 4, 0, 1, 5);
    il->addWidget(Image3, 5, 0, 1, 5);
    // The picture row takes the spare height, and column 0 widens the address field.
    il->setRowStretch(5, 1);
    il->setColumnStretch(0, 1);
    vsIndexTab1->addTab(image, QStringLiteral("&Image"));

    // "&Advanced"
    auto* advanced = new QWidget(vsIndexTab1);
    advanced->setObjectName(QStringLiteral("tabAdvanced"));
    auto* al = new QGridLayout(advanced);
    // The two radio buttons share a parent and have no button group, so Qt's auto-exclusivity lets
    // only one be checked. The Image Map box is independent of them.
    Option1 = new QRadioButton(QStringLiteral("Image"), advanced);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("Figure"), advanced);
    Option2->setObjectName(QStringLiteral("Option2"));
    Check1 = new QCheckBox(QStringLiteral("Image Map"), advanced);
    Check1->setObjectName(QStringLiteral("Check1"));
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(Option1);
    kinds->addWidget(Option2);
    kinds->addWidget(Check1);
    kinds->addStretch(1);
    al->addLayout(kinds, 0, 0, 1, 4);

    // The items are "None" and then "1" to "8", so index 2 is "2". That is the value load()
    // selects and go() leaves out of the tag.
    QStringList borders{QStringLiteral("None")};
    for (int i = 1; i <= 8; ++i)
        borders << QString::number(i);
    // Being editable lets any border width be typed. go() writes what is typed without quoting it.
    Combo1 = comboBox(QStringLiteral("Combo1"), QStringLiteral("Image boarder width"), borders, true, advanced);
    Combo2 = comboBox(QStringLiteral("Combo2"), QStringLiteral("Image alignment"), kAlignments, false, advanced);
    Combo3 = comboBox(QStringLiteral("Combo3"), QStringLiteral("Image clearing"), kClears, false, advanced);
    Combo4 = comboBox(QStringLiteral("Combo4"), QStringLiteral("Image units"), kUnits, false, advanced);
    Text4 = textBox(QStringLiteral("Text4"), QStringLiteral("Image width"), advanced);
    Text5 = textBox(QStringLiteral("Text5"), QStringLiteral("Image height"), advanced);
    Text6 = textBox(QStringLiteral("Text6"), QStringLiteral("Image horizontal space"), advanced);
    Text7 = textBox(QStringLiteral("Text7"), QStringLiteral("Image vertical space"), advanced);
    // Each entry puts its label at column and its field at column + 1, giving two label and field
    // pairs per grid row.
    const struct {
        const char* name;
        const char* text;
        QWidget* field;
        int row, column;
    } pairs[] = {
        {"Label4", "Border Width :", Combo1, 1, 0}, {"Label5", "Alignment :", Combo2, 1, 2},
        {"Label10", "Clear :", Combo3, 2, 0},       {"Label11", "Units :", Combo4, 2, 2},
        {"Label6", "Width :", Text4, 3, 0},         {"Label7", "Height :", Text5, 3, 2},
        {"Label8", "H Space :", Text6, 4, 0},       {"Label9", "V Space :", Text7, 4, 2},
    };
    for (const auto& p : pairs) {
        al->addWidget(label(QLatin1String(p.name), QLatin1String(p.text), p.field, advanced), p.row, p.column);
        al->addWidget(p.field, p.row, p.column + 1);
    }
    al->setColumnStretch(1, 1);
    al->setColumnStretch(3, 1);

    // The two address rows, each with a file, a URL and a stored-URL button.
    auto addressRow = [&](int row, const char* labelName, const char* caption, QLineEdit*& box, const char* boxName,
                          const char* tip, const char* fileName, const char* urlName, const char* storedName) {
        box = textBox(QLatin1String(boxName), QLatin1String(tip), advanced);
        al->addWidget(label(QLatin1String(labelName), QLatin1String(caption), box, advanced), row, 0, 1, 4);
        auto* line = new QHBoxLayout;
        line->addWidget(box, 1);
        QPushButton* file = button(QLatin1String(fileName), QStringLiteral("..."), QStringLiteral("Choose a file"), advanced);
        QPushButton* url = button(QLatin1String(urlName), QStringLiteral("URL"), QStringLiteral("Construct a URL"), advanced);
        QPushButton* stored = button(QLatin1String(storedName), QStringLiteral("S"), QStringLiteral("Choose a stored URL"), advanced);
        for (QPushButton* b : {file, url, stored}) {
            // Keeps the small buttons narrow: twice the hint height, but never under 40. A hint
            // height of 23, for example, gives 46.
            b->setMaximumWidth(std::max(40, b->sizeHint().height() * 2));
            line->addWidget(b);
        }
        al->addLayout(line, row + 1, 0, 1, 4);
        QLineEdit* field = box;
        connect(file, &QPushButton::clicked, this, [this, field] { chooseFile(field); });
        connect(url, &QPushButton::clicked, this, [this, field] { buildUrl(field); });
        connect(stored, &QPushButton::clicked, this, [this, field] { storedUrl(field); });
    };
    // The LOWSRC row uses grid rows 5 and 6, and the HREF row uses rows 7 and 8. The stretch on
    // row 9 keeps them at the top.
    addressRow(5, "Label12", "Low Res Image URL (LOWSRC) :", Text1, "Text1", "Low res image", "Command9", "Command8",
               "Command12");
    addressRow(7, "Label2", "Link Destination URL (HREF) :", Text2, "Text2", "Link destination", "Command7", "Command6",
               "Command13");
    al->setRowStretch(9, 1);
    vsIndexTab1->addTab(advanced, QStringLiteral("&Advanced"));

    addHelpButton(QStringLiteral("cmdHelp"))->setToolTip(QStringLiteral("Show help"));
    QPushButton* Command10 = addLeftButton(QStringLiteral("Command10"), QStringLiteral("&Preview"));
    Command10->setToolTip(QStringLiteral("Preview HTML"));
    QPushButton* Command2 = addLeftButton(QStringLiteral("Command2"), QStringLiteral("&Quick"));
    Command2->setToolTip(QStringLiteral("Insert a quick image HTML"));
    QPushButton* Command3 = addRightButton(QStringLiteral("Command3"), QStringLiteral("&To Doc"));
    Command3->setToolTip(QStringLiteral("Click this when done"));
    // Enter in a field triggers To Doc.
    Command3->setDefault(true);
    addConfirmingCancelButton(QStringLiteral("Command1"), QStringLiteral("Quit Image Wizard ?"))
        ->setToolTip(QStringLiteral("Cancel Image wizard"));

    // refreshPicture runs even when the chooser is cancelled. In that case it reloads whatever
    // Text8 already holds.
    connect(Command5, &QPushButton::clicked, this, [this] {
        chooseFile(Text8);
        refreshPicture();
    });
    // A built URL does not refresh the picture. Refresh or a stored URL does.
    connect(Command4, &QPushButton::clicked, this, [this] { buildUrl(Text8); });
    connect(Command14, &QPushButton::clicked, this, [this] { storedUrl(Text8); });
    connect(cmdRefresh, &QPushButton::clicked, this, &frmImageBuilder::refreshPicture);
    // Only emptying the field clears the picture. Other edits leave the old picture shown until
    // Refresh is pressed.
    connect(Text8, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty())
            Image3->clear();
    });
    // go() runs first, so the preview shows the current fields rather than the last tag built.
    connect(Command10, &QPushButton::clicked, this, [this] {
        go();
        tw::builder::showPreview(g_workHtml, tw::ComponentLibraryBase::libraryFolder(), this);
    });
    // Finishes with the fixed quick tag. The fields are ignored.
    connect(Command2, &QPushButton::clicked, this, [this] { finish(tw::ReturnInsert, kQuick); });
    connect(Command3, &QPushButton::clicked, this, [this] {
        go();
        finish(tw::ReturnInsert, g_workHtml);
    });

    // Edits of the three address fields do not count as changes.
    for (QWidget* field : std::initializer_list<QWidget*>{Text3, Text4, Text5, Text6, Text7, Combo1})
        trackChanges(field);
    // These lists are not editable, so a change of index is the only edit they can make.
    for (QComboBox* list : {Combo2, Combo3, Combo4})
        connect(list, &QComboBox::currentIndexChanged, this, [this] { setChanged(true); });
    // The clicked signal fires only on user action. The setChecked call in load() therefore does
    // not mark the form changed.
    for (QAbstractButton* box : std::initializer_list<QAbstractButton*>{Option1, Option2, Check1})
        connect(box, &QAbstractButton::clicked, this, [this] { setChanged(true); });
}

// Resets every field to its starting value. setChanged(false) must come last, because the
// setCurrentIndex calls above emit currentIndexChanged, which marks the form changed.
void frmImageBuilder::load()
{
    for (QLineEdit* box : {Text1, Text2, Text8})
        box->clear();
    vsIndexTab1->setCurrentIndex(0);
    g_workHtml = kWorkHtmlMarker;
    for (QLineEdit* box : {Text3, Text4, Text5, Text6, Text7})
        box->clear();
    // Index 2 is border "2", which go() omits from the tag.
    Combo1->setCurrentIndex(2);
    Combo2->setCurrentIndex(0);
    Combo3->setCurrentIndex(0);
    Combo4->setCurrentIndex(0);
    Option1->setChecked(true);
    setChanged(false);
}

// Builds the tag in attribute order, with each URL or text value passed through tw::quotedValue.
// For example, SRC "a.gif", HREF "x.html" and border "None" give <A HREF=…><IMG SRC=…
// BORDER=0></A>.
void frmImageBuilder::go()
{
    QString html;
    const QString href = Text2->text();
    if (!href.isEmpty())
        html += QStringLiteral("<A HREF=") + tw::quotedValue(href) + QLatin1Char('>');
    // Writes FIG only when Figure is checked; in every other case it writes IMG.
    html += Option2->isChecked() ? QStringLiteral("<FIG") : QStringLiteral("<IMG");
    // SRC is always written, even when the field is empty.
    html += QStringLiteral(" SRC=") + tw::quotedValue(Text8->text());
    if (!Text1->text().isEmpty())
        html += QStringLiteral(" LOWSRC=") + tw::quotedValue(Text1->text());
    if (!Text3->text().isEmpty())
        html += QStringLiteral(" ALT=") + tw::quotedValue(Text3->text());

    // "None" and "0" are one border; the box shows "None" for it.
    if (Combo1->currentText() == QLatin1String("None"))
        Combo1->setEditText(QStringLiteral("0"));
    // This read comes after the swap, so "None" yields "0" and BORDER=0 is written. "2" and an
    // empty box write nothing. A "0" is then shown again as "None", including one that was typed.
    const QString border = Combo1->currentText();
    if (border != QLatin1String("2") && !border.isEmpty())
        html += QStringLiteral(" BORDER=") + border;
    if (border == QLatin1String("0"))
        Combo1->setEditText(QStringLiteral("None"));

    // The size values are appended unquoted, exactly as typed.
    const std::pair<QLineEdit*, const char*> sizes[] = {
        {Text4, " WIDTH="}, {Text5, " HEIGHT="}, {Text6, " HSPACE="}, {Text7, " VSPACE="}};
    for (const auto& [box, attribute] : sizes)
        if (!box->text().isEmpty())
            html += QLatin1String(attribute) + box->text();

    if (const int align = Combo2->currentIndex(); align > 0)
        html += QStringLiteral(" ALIGN=") + kAlignments.at(align);
    if (const int clear = Combo3->currentIndex(); clear > 0)
        html += QStringLiteral(" CLEAR=") + kClears.at(clear);
    // Index 2 writes "en" from kUnitValues, not the "inch" shown in the list.
    if (const int units = Combo4->currentIndex(); units > 0)
        html += QStringLiteral(" UNITS=") + kUnitValues.at(units);
    if (Check1->isChecked())
        html += QStringLiteral(" ISMAP");
    html += QLatin1Char('>');
    // Closes the anchor only when the HREF above opened one.
    if (!href.isEmpty())
        html += QStringLiteral("</A>");
    g_workHtml = html;
}

void frmImageBuilder::refreshPicture()
{
    QString path = Text8->text();
    if (path.startsWith(QLatin1String("file://")))
        path.remove(0, 7);
    if (path.isEmpty()) {
        Image3->clear();
        return;
    }
    tw::BusyScope busy;
    // A chosen file stands in its field percent-encoded; a typed path may not be.
    const QString decoded = tw::pathFromFileLink(path);
    // The decoded form is used only when decoding changed the text and the result names an
    // existing file. Otherwise the text is read as it stands.
    const QString file = decoded != path && QFileInfo::exists(decoded) ? decoded : path;
    // The size is in device pixels. For example, a 200 by 150 contents area at ratio 2 asks for
    // 400 by 300.
    const QSize size = Image3->contentsRect().size() * Image3->devicePixelRatio();
    const QImage picture = tw::picture::readForDisplay(file, size);
    // A file that cannot be read leaves the picture shown.
    if (!picture.isNull())
        Image3->setPicture(picture);
}

// A cancelled chooser leaves the field, the folder and the settings untouched.
void frmImageBuilder::chooseFile(QLineEdit* box)
{
    // The stored picture folder; when it is gone (or none yet), the folder of the user's files.
    const QString start = !g_picFolder.isEmpty() && QFileInfo(g_picFolder).isDir() ? g_picFolder
                                                                                 : tw::dialogStartFolder();
    const auto choice = tw::builder::chooseFile(QStringLiteral("Picture ?"), kFilter, start, this);
    if (!choice)
        return;
    // The field receives the file-link form of the path, which refreshPicture decodes again.
    box->setText(tw::fileLinkFromPath(choice->filePath));
    // The folder is remembered for the next chooser, then saved at once.
    g_picFolder = choice->fileFolder;
    savePictureFolder();
}

void frmImageBuilder::savePictureFolder()
{
    // The entry becomes a settings file name: anything but a plain name could point outside the settings folder.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_-]+$"));
    // An unset entry fails the match because the pattern needs at least one character. The folder
    // then stays in memory only.
    if (!plainName.match(g_strREGENTRY).hasMatch())
        return;
    // The folder is stored under the folders section's picture-folder key of the named settings
    // file.
    tw::Settings::set(g_strREGENTRY, tw::keys::secFolders, tw::keys::picFolder, g_picFolder);
}

// Runs the separate URL builder, found by class and library name, and passes it the host's app
// path and document text.
void frmImageBuilder::buildUrl(QLineEdit* box)
{
    const tw::BuilderState& s = tw::builderState();
    const auto url = tw::builder::runBuilder(QStringLiteral("TWBURL.clsBuilder"), QStringLiteral("TWBURL.DLL"), s.appPath,
                                             s.allText, s.selectedText, this);
    // A cancelled or empty result leaves the field as it was.
    if (!url)
        return;
    // Focus returns to the filled field. Unlike storedUrl, this does not refresh the picture even
    // for Text8.
    box->setText(*url);
    box->setFocus();
}

void frmImageBuilder::storedUrl(QLineEdit* box)
{
    const tw::BuilderState& s = tw::builderState();
    const auto url = tw::builder::pickStoredUrl(s.appPath, s.allText, s.selectedText, this);
    if (!url)
        return;
    box->setText(*url);
    box->setFocus();
    // Only Text8 feeds the picture, so only a stored URL placed there reloads it.
    if (box == Text8)
        refreshPicture();
}
