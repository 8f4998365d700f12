/*
 * Builds and runs the modal Options dialog. It has three tabs: editor options and colours, HTML
 * conversion options, and the file-type list. The constructor builds the pages, wires every option
 * control to changed() so Apply becomes enabled, then calls load() to copy the options store, the
 * settings and the file-type list into the controls. The colour combos edit only m_held, which
 * apply() copies into the options along with the other controls. apply() also writes the file-type
 * list if it differs, saves each store, and updates every open document's undo grouping and
 * margin. OK runs apply() and then closes; Cancel and Escape discard.
 */
#include "tools/OptionsDialog.h"

#include "components/common/BuilderColour.h"
#include "editor/DocumentWindow.h"
#include "editor/EditorHost.h"
#include "editor/SourceView.h"
#include "model/FileTypeList.h"
#include "model/Options.h"
#include "model/ProgramFacts.h"
#include "model/TagDatabase.h"
#include "platform/Busy.h"
#include "platform/DialogFrame.h"
#include "platform/DialogSeam.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"
#include "tools/DialogButtons.h"
#include "tools/FileTypeDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tw {

namespace {

// Help context number, shared by the Help button and its click handler.
constexpr int kHelpPage = 125;

// Combo rows by their index: 0 Text, 1 Tag, 2 Code, 3 Markers, 4 Comment.
enum ColourRow { RowText, RowTag, RowCode, RowMarkers, RowComment };

// "Set Colours To &Default": the item (0-based) each row then shows.
constexpr std::array<int, 5> kDefaultColourItems{0, 6, 7, 16, 3};

// The seventeen fixed combo items, always first and in this order. Index 0 "Default" and index 1
// "Black" both hold 0, so matchingColourItem skips index 1 to make a held 0 show as "Default".
const ColourItem kFixedColours[] = {
    {QStringLiteral("Default"), 0},        {QStringLiteral("Black"), 0},
    {QStringLiteral("White"), 0xFFFFFF},   {QStringLiteral("Green"), 0x8000},
    {QStringLiteral("Maroon"), 0x80},      {QStringLiteral("Olive"), 0x8080},
    {QStringLiteral("Navy"), 0x800000},    {QStringLiteral("Purple"), 0x800080},
    {QStringLiteral("Grey"), 0x808080},    {QStringLiteral("Yellow"), 0xFFFF},
    {QStringLiteral("Lime"), 0xFF00},      {QStringLiteral("Aqua"), 0xFFFF00},
    {QStringLiteral("Fuchsia"), 0xFF00FF}, {QStringLiteral("Silver"), 0xC0C0C0},
    {QStringLiteral("Red"), 0xFF},         {QStringLiteral("Blue"), 0xFF0000},
    {QStringLiteral("Teal"), 0x808000},
};
// Items below this index are fixed; the colour-table items start here.
constexpr int kFixedCount = int(std::size(kFixedColours));
constexpr int kBlackItem = 1;

// Settings application name: the program's registry entry, or keys::appMain when that entry is
// empty.
QString app()
{
    const QString& name = programFacts().strREGENTRY;
    return name.isEmpty() ? QString(keys::appMain) : name;
}

// A check box, option button or frame with its caption and control name.
template <typename Widget>
Widget* named(const QString& caption, const QString& name, QWidget* parent)
{
    // QCheckBox, QRadioButton and QGroupBox all take (caption, parent), so one template serves all
    // three.
    auto* w = new Widget(caption, parent);
    w->setObjectName(name);
    return w;
}

QIcon swatch(Colour value)
{
    // Each combo item gets a 20 by 12 picture filled with its colour.
    QPixmap picture(20, 12);
    picture.fill(colour::toQColor(qint32(value)));
    QPainter p(&picture);
    // A mid-grey edge keeps white and black swatches visible on any palette.
    p.setPen(QColor(128, 128, 128));
    // The rectangle is shrunk by one pixel on the right and bottom so the outline falls inside the
    // 20 by 12 picture.
    p.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    return QIcon(picture);
}

// Turns a six-character RRGGBB code into a Colour by passing each two-character pair through
// colour::hexToByte. Red goes in the low byte, green is shifted 8 bits and blue 16 bits, so a code
// whose pairs give 0x12, 0x34, 0x56 packs to 0x563412.
Colour colourOfCode(const QString& code)
{
    QString red = code.mid(0, 2);
    QString green = code.mid(2, 2);
    QString blue = code.mid(4, 2);
    return Colour(colour::hexToByte(red)) | Colour(colour::hexToByte(green)) << 8
        | Colour(colour::hexToByte(blue)) << 16;
}

// Capitalises only the first character and lowers the rest, so "DARKRED" and "darkred" both become
// "Darkred".
QString nameCase(const QString& name)
{
    return name.left(1).toUpper() + name.mid(1).toLower();
}

// Yes/No question box; only a Yes answer counts as confirmation.
bool isRemoveConfirmed(const QString& question)
{
    return DialogSeam::message(question, MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Are you sure ?"))
        == MsgYes;
}

// The same question guards both Remove and Default on the File Types page.
const QString kFileTypeQuestion = QStringLiteral("Delete Support For File Format!\r\n\r\nAre your sure ?");

} // namespace

// The fixed items come first, then the table rows in table order. So a table row's combo index is
// its position in the table plus 17, and a null database yields only the fixed items.
std::vector<ColourItem> colourItems(const std::vector<ColorRecord>& table)
{
    std::vector<ColourItem> items(std::begin(kFixedColours), std::end(kFixedColours));
    items.reserve(items.size() + table.size());
    for (const ColorRecord& row : table)
        items.push_back({nameCase(row.name), colourOfCode(row.code)});
    return items;
}

// First searches the fixed items from the front, then the table items from the back. When two
// table rows share a value, the later one is chosen, while fixed items win over any table item.
// With no match, -1 is returned and the combo shows no current item.
int matchingColourItem(const std::vector<ColourItem>& items, Colour colour)
{
    const int count = int(items.size());
    // std::min keeps the index in range if the vector has fewer than kFixedCount items.
    for (int i = 0; i < std::min(count, kFixedCount); ++i) {
        if (i != kBlackItem && items[size_t(i)].value == colour)
            return i;
    }
    // Counts down from the last item and stops at kFixedCount, so fixed items are not checked
    // twice.
    for (int i = count - 1; i >= kFixedCount; --i) {
        if (items[size_t(i)].value == colour)
            return i;
    }
    return -1;
}

// Builds the three pages first, because the connections and load() below use the widgets those
// builders create.
OptionsDialog::OptionsDialog(OptionsFileTypes fileTypes, QWidget* parent)
    : QDialog(parent, dialogFrameFlags(DialogBorder::Fixed))
    , m_fileTypes(std::move(fileTypes))
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    setModal(true);

    // The tab order here is the page order; load() always reopens on index 0, "&Editor".
    vsIndexTab1 = new QTabWidget(this);
    vsIndexTab1->setObjectName(QStringLiteral("vsIndexTab1"));
    vsIndexTab1->addTab(buildEditorPage(), QStringLiteral("&Editor"));
    vsIndexTab1->addTab(buildHtmlPage(), QStringLiteral("&HTML"));
    vsIndexTab1->addTab(buildFileTypesPage(), QStringLiteral("&File Types"));

    // No button takes Enter.
    cmdHelp = helpButton(kHelpPage, QStringLiteral("cmdHelp"), this);
    // dialogButton is used for OK, Cancel and Apply, so none of them is the default button.
    cmdOK = dialogButton(QStringLiteral("&OK"), QStringLiteral("cmdOK"), this);
    cmdCancel = dialogButton(QStringLiteral("&Cancel"), QStringLiteral("cmdCancel"), this);
    cmdApply = dialogButton(QStringLiteral("&Apply"), QStringLiteral("cmdApply"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(vsIndexTab1, 1);
    layout->addLayout(buttonRow(cmdHelp, {cmdOK, cmdCancel, cmdApply}));

    // Escape rejects (QDialog's own handling), as Cancel does.
    connect(cmdOK, &QPushButton::clicked, this, &OptionsDialog::ok);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdApply, &QPushButton::clicked, this, &OptionsDialog::apply);
    connect(cmdHelp, &QPushButton::clicked, this, [] { editorHost().openHelpContext(kHelpPage); });

    // Every option control marks the dialog changed when the user clicks it. The colour combos and
    // the file-type buttons call changed() themselves.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             Autot, autoclose, chkAutoCheck, Captags, shsidbarbox, Option1, Option2, Option3, chkShowLineNumbers,
             chkHW, chkShowDescription, chkCloseToolbox, Option4, Option5, Option6, Converslsh, addfil})
        connect(b, &QAbstractButton::clicked, this, &OptionsDialog::changed);
    // toggled also fires when load() sets the box, and ok() reads this flag to decide whether to
    // announce the tag case again.
    connect(Captags, &QCheckBox::toggled, this, [this] { m_tagsChanged = true; });

    // load() runs after the connections are made and before the size is fixed, so sizeHint()
    // already counts the filled colour combos.
    load();
    setFixedSize(sizeHint());
}

QWidget* OptionsDialog::buildEditorPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pageEditor"));
    // Page "&Editor": the left column holds the check boxes, the undo group and two more boxes;
    // the right column holds the colour frame.
    Autot = named<QCheckBox>(QStringLiteral("Suggest HTML"), QStringLiteral("Autot"), page);
    autoclose = named<QCheckBox>(QStringLiteral("Auto Close Tags"), QStringLiteral("autoclose"), page);
    chkAutoCheck = named<QCheckBox>(QStringLiteral("Auto Check Tags"), QStringLiteral("chkAutoCheck"), page);
    Captags = named<QCheckBox>(QStringLiteral("Capital Tags"), QStringLiteral("Captags"), page);
    shsidbarbox = named<QCheckBox>(QStringLiteral("Show Sidebar at Startup"), QStringLiteral("shsidbarbox"), page);

    fraUndo = named<QGroupBox>(QStringLiteral("Undo Grouping"), QStringLiteral("fraUndo"), page);
    Option1 = named<QRadioButton>(QStringLiteral("No Grouping"), QStringLiteral("Option1"), fraUndo);
    Option2 = named<QRadioButton>(QStringLiteral("Common Grouping"), QStringLiteral("Option2"), fraUndo);
    Option3 = named<QRadioButton>(QStringLiteral("Block Grouping"), QStringLiteral("Option3"), fraUndo);
    auto* undo = new QVBoxLayout(fraUndo);
    undo->addWidget(Option1);
    undo->addWidget(Option2);
    undo->addWidget(Option3);

    chkShowLineNumbers = named<QCheckBox>(QStringLiteral("Show Line Numbers"), QStringLiteral("chkShowLineNumbers"), page);
    chkHW = named<QCheckBox>(QStringLiteral("Images Include Width and Height"), QStringLiteral("chkHW"), page);

    fraColours = named<QGroupBox>(QStringLiteral("Editor Colours"), QStringLiteral("fraColours"), page);
    auto* colours = new QGridLayout(fraColours);
    // Shown top to bottom Text, Tag, Comment, Markers, Code.
    const std::pair<int, const char*> shown[] = {
        {RowText, "Text"}, {RowTag, "Tag"}, {RowComment, "Comment"}, {RowMarkers, "Markers"}, {RowCode, "Code"}};
    int line = 0;
    for (const auto& [row, caption] : shown) {
        auto* combo = new QComboBox(fraColours);
        combo->setObjectName(QStringLiteral("ImageCombo1_%1").arg(row));
        combo->setMaxVisibleItems(20);
        // Wide enough for the longest colour names of the table.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(20);
        auto* label = new QLabel(QLatin1String(caption), fraColours);
        label->setObjectName(QStringLiteral("lblColour_%1").arg(row));
        label->setBuddy(combo);
        colours->addWidget(label, line, 0);
        colours->addWidget(combo, line, 1);
        colours->setColumnStretch(1, 1);
        // The combo is indexed by row, so fillColours, pickColour and apply all use the same row
        // numbers.
        ImageCombo1[size_t(row)] = combo;
        // A copy, not the binding: clang before 16 cannot capture a binding.
        connect(combo, &QComboBox::activated, this, [this, r = row](int index) { pickColour(r, index); });
        ++line;
    }
    // The reset button spans both columns beneath the five rows.
    cmdDefaultColours = dialogButton(QStringLiteral("Set Colours To &Default"), QStringLiteral("cmdDefaultColours"), fraColours);
    colours->addWidget(cmdDefaultColours, line, 0, 1, 2);
    connect(cmdDefaultColours, &QPushButton::clicked, this, &OptionsDialog::setColoursToDefault);

    auto* left = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{Autot, autoclose, chkAutoCheck, Captags, shsidbarbox, fraUndo,
                                                      chkShowLineNumbers, chkHW})
        left->addWidget(w);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(fraColours);
    right->addStretch(1);
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left);
    layout->addLayout(right, 1);
    return page;
}

QWidget* OptionsDialog::buildHtmlPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pageHTML"));
    fraToolbox = named<QGroupBox>(QStringLiteral("Toolbox"), QStringLiteral("fraToolbox"), page);
    chkShowDescription = named<QCheckBox>(QStringLiteral("Show Description"), QStringLiteral("chkShowDescription"), fraToolbox);
    chkCloseToolbox = named<QCheckBox>(QStringLiteral("Close Toolbox on ToDoc"), QStringLiteral("chkCloseToolbox"), fraToolbox);
    auto* toolbox = new QVBoxLayout(fraToolbox);
    toolbox->addWidget(chkShowDescription);
    toolbox->addWidget(chkCloseToolbox);

    fraConversion = named<QGroupBox>(QStringLiteral("Local file conversion settings : "), QStringLiteral("fraConversion"), page);
    Option4 = named<QRadioButton>(QStringLiteral("Full Refrence"), QStringLiteral("Option4"), fraConversion);
    Option5 = named<QRadioButton>(QStringLiteral("Filename only"), QStringLiteral("Option5"), fraConversion);
    Option6 = named<QRadioButton>(QStringLiteral("Best Trim (Reletive)"), QStringLiteral("Option6"), fraConversion);
    Converslsh = named<QCheckBox>(QStringLiteral("Convert \\ to /"), QStringLiteral("Converslsh"), fraConversion);
    addfil = named<QCheckBox>(QStringLiteral("Add `file:///`"), QStringLiteral("addfil"), fraConversion);
    auto* conversion = new QVBoxLayout(fraConversion);
    for (QWidget* w : std::initializer_list<QWidget*>{Option4, Option5, Option6, Converslsh, addfil})
        conversion->addWidget(w);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(fraToolbox);
    layout->addWidget(fraConversion);
    layout->addStretch(1);
    return page;
}

// The File Types page: a single-selection list with Add, Edit, Remove and Default buttons and two
// arrow buttons. Changes stay in the widget until apply() compares the list with the program's.
QWidget* OptionsDialog::buildFileTypesPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pageFileTypes"));
    auto* heading = new QLabel(QStringLiteral("File Types"), page);
    heading->setObjectName(QStringLiteral("lblFileTypes"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    listFileTypes = new QListWidget(page);
    listFileTypes->setObjectName(QStringLiteral("listFileTypes"));
    listFileTypes->setSelectionMode(QAbstractItemView::SingleSelection);
    listFileTypes->setUniformItemSizes(true);

    cmdAddFileType = dialogButton(QStringLiteral("&Add"), QStringLiteral("cmdAddFileType"), page);
    cmdEdit = dialogButton(QStringLiteral("&Edit"), QStringLiteral("cmdEdit"), page);
    cmdRemove = dialogButton(QStringLiteral("&Remove"), QStringLiteral("cmdRemove"), page);
    cmdDefaultSettings = dialogButton(QStringLiteral("&Default"), QStringLiteral("cmdDefaultSettings"), page);
    // The move buttons show only an arrow icon, so the accessible name gives screen readers their
    // meaning.
    Command4 = dialogButton(QString(), QStringLiteral("Command4"), page);
    Command4->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    Command4->setAccessibleName(QStringLiteral("Move up"));
    Command5 = dialogButton(QString(), QStringLiteral("Command5"), page);
    Command5->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    Command5->setAccessibleName(QStringLiteral("Move down"));

    auto* side = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cmdAddFileType, cmdEdit, cmdRemove, cmdDefaultSettings})
        side->addWidget(w);
    side->addStretch(1);
    auto* moves = new QHBoxLayout;
    moves->addWidget(Command4);
    moves->addWidget(Command5);
    side->addLayout(moves);
    auto* body = new QHBoxLayout;
    body->addWidget(listFileTypes, 1);
    body->addLayout(side);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(heading);
    layout->addLayout(body, 1);

    connect(cmdAddFileType, &QPushButton::clicked, this, &OptionsDialog::addFileType);
    connect(cmdEdit, &QPushButton::clicked, this, &OptionsDialog::editFileType);
    connect(cmdRemove, &QPushButton::clicked, this, &OptionsDialog::removeFileType);
    connect(cmdDefaultSettings, &QPushButton::clicked, this, &OptionsDialog::defaultFileTypes);
    // A step of -1 moves the current entry up and +1 moves it down.
    connect(Command4, &QPushButton::clicked, this, [this] { moveFileType(-1); });
    connect(Command5, &QPushButton::clicked, this, [this] { moveFileType(+1); });
    return page;
}

// Copies the stored state into the controls and disables Apply, so the dialog opens unchanged. It
// appends to listFileTypes, which is filled here once, from the constructor.
void OptionsDialog::load()
{
    BusyScope busy;
    m_tagsChanged = false;
    vsIndexTab1->setCurrentIndex(0);

    const Options& o = optionsStore().options();
    Autot->setChecked(o.autoSuggest);
    autoclose->setChecked(o.autoCloseTags);
    chkAutoCheck->setChecked(o.autoCheckTags);
    Captags->setChecked(optionsStore().capitalTags());
    shsidbarbox->setChecked(o.showSideBarAtStartup);
    chkShowLineNumbers->setChecked(o.showLineNumbers);
    chkShowDescription->setChecked(o.showDescription);
    chkCloseToolbox->setChecked(o.closeToolbox);
    Converslsh->setChecked(o.convertSlash);
    addfil->setChecked(o.addFile);
    // Defaults to true when the setting is missing or cannot be read.
    chkHW->setChecked(
        Settings::toBool(Settings::get(app(), keys::secSettings, keys::includeHeightAndWidth), true));
    // A stored undo group outside 0 to 2 checks none of the three. apply() then keeps the stored
    // value, because no button overwrites it.
    const std::array<QRadioButton*, 3> grouping{Option1, Option2, Option3};
    if (o.undoGroup >= 0 && o.undoGroup <= 2)
        grouping[size_t(o.undoGroup)]->setChecked(true);
    // "Best Trim (Reletive)" is the designed choice; a stored mode outside
    // 0 to 2 leaves it.
    const std::array<QRadioButton*, 3> conversion{Option4, Option5, Option6};
    Option6->setChecked(true);
    if (o.convertMode >= 0 && o.convertMode <= 2)
        conversion[size_t(o.convertMode)]->setChecked(true);

    // m_held uses the ColourRow order, so each option is stored in its row's slot.
    m_held = {o.colourText, o.colourTag, o.colourCode, o.colourBookmark, o.colourComment};

    listFileTypes->addItems(fileTypeList().entries());
    if (listFileTypes->count() > 0)
        listFileTypes->setCurrentRow(0);

    // The colours are filled last so that each combo can select the item matching m_held.
    fillColours();
    cmdApply->setEnabled(false);
    // The keys start on the first page's first box, not on the page tabs.
    Autot->setFocus();
}

// Rebuilds all five combos from the fixed colours plus the tag database's colour table. Each item
// carries its value as item data, and each combo is set to the item that matches the colour its
// row holds.
void OptionsDialog::fillColours()
{
    TagDatabase* db = editorHost().tagDatabase();
    // Without a tag database, the combos offer only the seventeen fixed colours.
    const std::vector<ColourItem> items = colourItems(db ? db->colors() : std::vector<ColorRecord>{});
    // One picture per value, shared by the five combos.
    QHash<Colour, QIcon> icons;
    std::vector<QIcon> itemIcons;
    itemIcons.reserve(items.size());
    for (const ColourItem& item : items) {
        auto it = icons.find(item.value);
        // Duplicated values, such as "Default" and "Black" or repeated table colours, share a
        // single picture.
        if (it == icons.end())
            it = icons.insert(item.value, swatch(item.value));
        itemIcons.push_back(*it);
    }
    for (size_t row = 0; row < ImageCombo1.size(); ++row) {
        QComboBox* combo = ImageCombo1[row];
        combo->clear();
        for (size_t i = 0; i < items.size(); ++i)
            combo->addItem(itemIcons[i], items[i].text, QVariant::fromValue(qulonglong(items[i].value)));
        combo->setCurrentIndex(matchingColourItem(items, m_held[row]));
    }
}

void OptionsDialog::changed() const
{
    cmdApply->setEnabled(true);
}

// Takes the chosen item's value as the row's held colour. An index outside the combo, such as -1,
// is ignored.
void OptionsDialog::pickColour(int row, int index)
{
    QComboBox* combo = ImageCombo1[size_t(row)];
    if (index < 0 || index >= combo->count())
        return;
    m_held[size_t(row)] = Colour(combo->itemData(index).toULongLong());
    changed();
}

// Resets the five rows to the items in kDefaultColourItems. For example, the Tag row goes to item
// 6, "Navy".
void OptionsDialog::setColoursToDefault()
{
    if (DialogSeam::message(QStringLiteral("Are your sure you want to set colours to default?"), MsgButtons::YesNo,
                            MsgIcon::Question, QStringLiteral("Are you sure ?"), this)
        != MsgYes)
        return;
    // All default indices are 16 or less, so they always fall within the fixed items.
    for (size_t row = 0; row < ImageCombo1.size(); ++row) {
        ImageCombo1[row]->setCurrentIndex(kDefaultColourItems[row]);
        // setCurrentIndex does not emit activated, so pickColour is called here to update m_held
        // and enable Apply.
        pickColour(int(row), kDefaultColourItems[row]);
    }
}

// Apply writes several stores in turn, and a failure in one does not stop the others.
void OptionsDialog::apply()
{
    OptionsStore& store = optionsStore();
    // Capital tags are stored apart from the options record, and they are set before the record is
    // written.
    store.setCapitalTags(Captags->isChecked());
    Options o = store.options();
    o.autoSuggest = Autot->isChecked();
    o.showSideBarAtStartup = shsidbarbox->isChecked();
    o.autoCloseTags = autoclose->isChecked();
    o.autoCheckTags = chkAutoCheck->isChecked();
    const std::array<QRadioButton*, 3> conversion{Option4, Option5, Option6};
    // The last checked button wins; because the three are exclusive, at most one is checked. With
    // none checked, convertMode keeps its stored value.
    for (int mode = 0; mode < 3; ++mode) {
        if (conversion[size_t(mode)]->isChecked())
            o.convertMode = mode;
    }
    o.convertSlash = Converslsh->isChecked();
    o.showLineNumbers = chkShowLineNumbers->isChecked();
    o.addFile = addfil->isChecked();
    o.showDescription = chkShowDescription->isChecked();
    o.closeToolbox = chkCloseToolbox->isChecked();

    Settings::set(app(), keys::secSettings, keys::includeHeightAndWidth, chkHW->isChecked());

    const std::array<QRadioButton*, 3> grouping{Option1, Option2, Option3};
    for (int group = 0; group < 3; ++group) {
        if (grouping[size_t(group)]->isChecked())
            o.undoGroup = group;
    }
    o.colourTag = m_held[RowTag];
    o.colourBookmark = m_held[RowMarkers];
    o.colourComment = m_held[RowComment];
    o.colourText = m_held[RowText];
    o.colourCode = m_held[RowCode];
    // Only m_held goes into the record, so the colour combos themselves are never read here.
    store.setOptions(o);

    // The list's current order is what gets compared and saved, so a move with Command4 or
    // Command5 counts as a change.
    QStringList entries;
    entries.reserve(listFileTypes->count());
    for (int i = 0; i < listFileTypes->count(); ++i)
        entries << listFileTypes->item(i)->text();
    // The list is written only when the page changed it: a list read as the
    // defaults from a damaged file is not written over that file unasked.
    const bool typesChanged = entries != fileTypeList().entries();
    if (typesChanged)
        fileTypeList().setEntries(entries);

    // Each store that cannot be written is reported once; the rest is
    // still saved, and the run goes on with the new values.
    QString error;
    // The save callback is optional; without one the list changes only in memory.
    if (typesChanged && m_fileTypes.save && !m_fileTypes.save(&error))
        DialogSeam::message(QStringLiteral("The file types could not be saved!\r\n\r\n%1").arg(error), MsgButtons::Ok,
                            MsgIcon::Warning, QString(), this);
    store.save();
    error.clear();
    if (!Settings::sync(app(), &error))
        DialogSeam::message(QStringLiteral("The options could not be saved!\r\n\r\n%1").arg(error), MsgButtons::Ok,
                            MsgIcon::Warning, QString(), this);

    cmdApply->setEnabled(false);

    using MarginWidth = SourceView::MarginWidth;
    // Applies the new undo grouping to each open document. The margin toggles only between Gap and
    // Numbers, so any other width is left alone. For example, turning line numbers on changes a
    // Gap margin to Numbers.
    for (DocumentWindow* doc : documentWindows()) {
        SourceView* view = doc->txtTextNew;
        view->setUndoGrouping(o.undoGroup);
        const MarginWidth width = view->marginWidth();
        if (o.showLineNumbers && width == MarginWidth::Gap)
            view->setMarginWidth(MarginWidth::Numbers);
        else if (!o.showLineNumbers && width == MarginWidth::Numbers)
            view->setMarginWidth(MarginWidth::Gap);
    }
}

// Runs apply(), announces the tag case again if it is needed, and then accepts.
void OptionsDialog::ok()
{
    OptionsStore& store = optionsStore();
    // Read before apply() so the code can tell whether apply() changed the capital-tags setting.
    const bool before = store.capitalTags();
    apply();
    // A changed case has been announced by the store already; an unchanged
    // one is announced again so that the tag palette rebuilds its rows.
    if (m_tagsChanged && store.capitalTags() == before)
        emit store.tagCaseChanged(before);
    // Handles pending events while the dialog is still open, before it is accepted.
    QCoreApplication::processEvents();
    accept();
}

void OptionsDialog::addFileType()
{
    // tw::editFileType returns the kFileTypeCancel sentinel when the user cancels, and the list is
    // then left unchanged.
    const QString entry = tw::editFileType(QString(), this);
    if (entry == kFileTypeCancel)
        return;
    listFileTypes->addItem(entry);
    changed();
}

void OptionsDialog::editFileType()
{
    const int row = listFileTypes->currentRow();
    if (row < 0)
        return;
    // The current text is given to the editor, and the edited entry replaces it in place.
    const QString entry = tw::editFileType(listFileTypes->item(row)->text(), this);
    if (entry == kFileTypeCancel)
        return;
    listFileTypes->item(row)->setText(entry);
    changed();
}

void OptionsDialog::removeFileType()
{
    const int row = listFileTypes->currentRow();
    if (row < 0 || !isRemoveConfirmed(kFileTypeQuestion))
        return;
    // takeItem removes the item from the list, and delete frees it.
    delete listFileTypes->takeItem(row);
    // No row stays current after removal, so Edit, Remove and the arrows do nothing until the user
    // picks a row.
    listFileTypes->setCurrentRow(-1);
    listFileTypes->clearSelection();
    changed();
}

void OptionsDialog::defaultFileTypes()
{
    // Replacing the list with the defaults uses the same confirmation as Remove.
    if (!isRemoveConfirmed(kFileTypeQuestion))
        return;
    listFileTypes->clear();
    // Without a defaults callback, the list is left empty.
    if (m_fileTypes.defaults)
        listFileTypes->addItems(m_fileTypes.defaults());
    changed();
}

void OptionsDialog::moveFileType(int step)
{
    const int row = listFileTypes->currentRow();
    const int to = row + step;
    // Nothing moves when there is no current row or when the target is outside the list. For
    // example, row 0 with a step of -1 gives a target of -1.
    if (row >= 0 && to >= 0 && to < listFileTypes->count()) {
        // The item is taken out and put back at the target, so its object is kept, and it is made
        // current again.
        QListWidgetItem* item = listFileTypes->takeItem(row);
        listFileTypes->insertItem(to, item);
        listFileTypes->setCurrentRow(to);
    }
    changed();
}

// The dialog lives on the stack and is destroyed when DialogSeam::exec returns.
void showOptionsDialog(QWidget* owner, const OptionsFileTypes& fileTypes)
{
    OptionsDialog dialog(fileTypes, owner);
    DialogSeam::exec(&dialog);
}

} // namespace tw
