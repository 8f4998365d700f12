/*
 * Builds an HTML form from a setup page, an element page and a contents grid. Choosing an element
 * kind sets which fields show; process turns the current fields into one element's HTML, and
 * addElement appends that HTML as a new grid row. gofoit wraps the HTML column of every grid row
 * in a FORM start tag built from the setup page. Both leave their result in the shared workHtml
 * string, which each preview and insert button reads right after rebuilding it; Quick ignores all
 * of this and inserts a fixed skeleton.
 */
#include "Formwiz.h"

#include "components/common/BuilderBase.h"
#include "components/common/BuilderCalls.h"
#include "components/common/ComponentLibraryBase.h"
#include "components/common/QuotedValue.h"
#include "platform/DialogSeam.h"
#include "model/FileTypeList.h"
#include "platform/FileLink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {
// Every line the builder writes ends in CR LF.
const QString kCrLf = QStringLiteral("\r\n");
// The load step's marker; every output path rebuilds the work text first.
const QString kWorkHtmlMarker = QStringLiteral("<--``3234");
// The largest option count the list is written with in full.
constexpr int kMaxOptions = 32766;
// Designed widths in twips become pixels by integer division: 700 gives 46, 1500 gives 100, 10000
// gives 666.
constexpr int kTwipsPerPixel = 15;

// The column order is shared by kHeaders, kWidthTwips and the texts addElement writes per row;
// gofoit reads only the Html column.
enum Column { Item, Type, Name, Default, Length, Size, Rows, Visible, Multiple, Wrap, Html, ColumnCount };
const char* const kHeaders[ColumnCount] = {"Item", "Type",  "Name",     "Default", "Length", "Size",
                                           "Rows", "Visible", "Multiple", "Wrap",    "HTML"};
const int kWidthTwips[ColumnCount] = {700, 1500, 1500, 1500, 700, 700, 700, 700, 700, 700, 10000};

// One row per element kind: the button's name, its caption and which optional fields selectKind
// shows for it.
struct Kind {
    const char* button;
    const char* name;
    // Null for Text Area and Dropdown List, which process writes as their own tags and never as
    // INPUT.
    const char* type; // INPUT kinds' TYPE word
    bool maxLength, size, rows, visibleRows, multiple, wrap, checkStatus;
};
// By kind number less one.
const Kind kKinds[11] = {
    {"Command4", "Text Box", "TEXT", true, true, false, false, false, false, false},
    {"Command9", "Text Area", nullptr, true, true, true, false, false, true, false},
    {"Command5", "Check Box", "CHECKBOX", false, false, false, false, false, false, true},
    {"Command6", "Radio Button", "RADIO", false, false, false, false, false, false, false},
    {"Command13", "Dropdown List", nullptr, false, false, true, true, true, false, false},
    {"Command12", "Image", "IMAGE", false, true, false, false, false, false, false},
    {"Command14", "File Transfer", "FILE", false, false, false, false, false, false, false},
    {"Command7", "Password", "PASSWORD", true, true, false, false, false, false, false},
    {"Command8", "Hidden", "HIDDEN", false, false, false, false, false, false, false},
    {"Command10", "Submit Button", "SUBMIT", false, false, false, false, false, false, false},
    {"Command11", "Reset Button", "RESET", false, false, false, false, false, false, false},
};
// Kind numbers run 1 to 11, one above their kKinds index; each kind button calls selectKind with
// its index plus one.
enum KindNumber { TextBox = 1, TextArea, CheckBox, Radio, Dropdown, Image, FileTransfer, Password, Hidden, Submit, Reset };

// Rounds to the nearest whole number, a value exactly halfway to the even one.
double roundHalfEven(double v)
{
    // For example 2.5 gives floor 2 and rest 0.5, and 2 is even, so 2; 3.5 gives 4; 2.6 gives 3.
    const double down = std::floor(v);
    const double rest = v - down;
    if (rest > 0.5)
        return down + 1;
    if (rest < 0.5)
        return down;
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

// The number a text begins with, read leniently: blanks, tabs and line feeds
// anywhere are skipped; "&H" and "&O" introduce hexadecimal and octal digits.
double leadingNumber(const QString& text)
{
    // Blanks, tabs and line feeds are dropped, so "1 2" reads as 12; any non-ASCII character
    // becomes "?", which no later step accepts, so the number ends there.
    std::string s;
    s.reserve(size_t(text.size()));
    for (QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'))
            continue;
        s.push_back(c.unicode() < 0x80 ? char(c.unicode()) : '?');
    }
    size_t i = 0;
    // "&H1F" gives 31 and "&O17" gives 15; no sign is read after the prefix.
    if (s.size() >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o')) {
        const int base = (s[1] == 'H' || s[1] == 'h') ? 16 : 8;
        double value = 0;
        for (i = 2; i < s.size(); ++i) {
            const int digit = std::isxdigit(static_cast<unsigned char>(s[i]))
                ? (std::isdigit(static_cast<unsigned char>(s[i])) ? s[i] - '0' : (std::tolower(s[i]) - 'a' + 10))
                : 99;
            // Non-hex characters get 99, so they end the digits in either base; "&O9" stops at the
            // 9 and gives 0.
            if (digit >= base)
                break;
            // Past any count that matters the value only needs to stay large.
            if (value < 1e12)
                value = value * base + digit;
        }
        return value;
    }
    // Otherwise an optional sign, digits and an optional fraction are copied; "+" or "." alone has
    // no digit and gives 0.
    std::string number;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        number.push_back(s[i++]);
    bool digits = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        number.push_back(s[i++]);
        digits = true;
    }
    if (i < s.size() && s[i] == '.') {
        number.push_back(s[i++]);
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            number.push_back(s[i++]);
            digits = true;
        }
    }
    if (!digits)
        return 0;
    // E or D starts an exponent, written as "e" for strtod: "1D3" gives 1000, and "5e" with no
    // exponent digits gives 5.
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            exponent.push_back(s[j++]);
        bool expDigits = false;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
            exponent.push_back(s[j++]);
            expDigits = true;
        }
        if (expDigits)
            number += exponent;
    }
    // The string holds only what was accepted, so strtod reads all of it.
    return std::strtod(number.c_str(), nullptr);
}
} // namespace

// One string for the whole process, shared by every Formwiz; it holds whatever process or gofoit
// built last, or the load marker.
QString& Formwiz::workHtml()
{
    static QString html;
    return html;
}

int Formwiz::optionCount(const QString& rows)
{
    // "2.5" gives 2, "3.5" gives 4, "-3" or "abc" gives 0, "40000" gives 32766.
    const double value = leadingNumber(rows);
    if (!(value > 0)) // NaN too
        return 0;
    // The clamp comes before the conversion to int, so "1e999", read as infinity, gives 32766
    // rather than an out-of-range conversion.
    if (value >= kMaxOptions)
        return kMaxOptions;
    return int(roundHalfEven(value));
}

Formwiz::Formwiz() : BuilderDialog(QStringLiteral("Formwiz"), QStringLiteral("Form Builder"), 290)
{
    setDesignSize(10200, 8100);
    auto* layout = new QVBoxLayout(body());
    vsIndexTab1 = new QTabWidget(body());
    vsIndexTab1->setObjectName(QStringLiteral("vsIndexTab1"));
    layout->addWidget(vsIndexTab1);
    const char* pages[] = {"Picture1", "Picture2", "Picture3"};
    const QString captions[] = {QStringLiteral("Form &Setup"), QStringLiteral("Form &Elements"),
                                QStringLiteral("Form &Contents")};
    // Tab 0 is setup, 1 is the current element and 2 is the contents grid; the page buttons and
    // addElement switch between them by these indexes.
    for (int i = 0; i < 3; ++i) {
        auto* page = new QWidget;
        page->setObjectName(QLatin1String(pages[i]));
        vsIndexTab1->addTab(page, captions[i]);
    }
    buildSetupPage(vsIndexTab1->widget(0));
    buildElementPage(vsIndexTab1->widget(1));
    buildContentsPage(vsIndexTab1->widget(2));

    addHelpButton(QStringLiteral("Command19"));
    QPushButton* Command16 = addLeftButton(QStringLiteral("Command16"), QStringLiteral("Preview Form HTML"));
    QPushButton* Command2 = addRightButton(QStringLiteral("Command2"), QStringLiteral("&Quick"));
    QPushButton* Command3 = addRightButton(QStringLiteral("Command3"), QStringLiteral("&To Doc"));
    addConfirmingCancelButton(QStringLiteral("Command1"), QStringLiteral("Quit Form Builder ?"));
    // Preview rebuilds the whole form first, so it shows the grid as it now is.
    connect(Command16, &QPushButton::clicked, this, [this] {
        gofoit();
        tw::builder::showPreview(workHtml(), tw::ComponentLibraryBase::libraryFolder(), this);
    });
    connect(Command2, &QPushButton::clicked, this, &Formwiz::quick);
    // To Doc inserts the whole form, rebuilt the same way.
    connect(Command3, &QPushButton::clicked, this, [this] {
        gofoit();
        finish(tw::ReturnInsert, workHtml());
    });

    // Load step.
    Text7->clear();
    elementKind = TextBox;
    vsIndexTab1->setCurrentIndex(0);
    Combo4->clear();
    Combo4->addItems({QStringLiteral("application/x-www-form-urlencoded"), QStringLiteral("multipart/form-data")});
    // No item chosen and empty edit text leave currentText empty, so gofoit writes no ENCTYPE
    // until one is picked or typed.
    Combo4->setCurrentIndex(-1);
    Combo4->setEditText(QString());
    workHtml() = kWorkHtmlMarker;
    List1->clear();
    Combo2->clear();
    Combo2->addItems({QStringLiteral("DEFAULT"), QStringLiteral("VIRTUAL"), QStringLiteral("PHYSICAL")});
    // Likewise a text area gets no WRAP until one is picked or typed.
    Combo2->setCurrentIndex(-1);
    clear();
    // Text Box is the starting kind; selectKind clears the fields again and shows only that kind's
    // ones.
    selectKind(TextBox);
    // Quick asks for confirmation only while changed() is true, and addElement is what sets it.
    setChanged(false);
    txtFormName->setFocus();
}

void Formwiz::buildSetupPage(QWidget* page)
{
    auto* outer = new QVBoxLayout(page);
    auto* Frame5 = new QGroupBox(QStringLiteral("Form Setup"), page);
    Frame5->setObjectName(QStringLiteral("Frame5"));
    auto* grid = new QGridLayout(Frame5);
    // Each caption label is placed in column 0 of the given row and made the buddy of its field.
    auto label = [Frame5, grid](int row, const QString& caption, QWidget* buddy) {
        auto* l = new QLabel(caption, Frame5);
        l->setBuddy(buddy);
        grid->addWidget(l, row, 0);
    };
    txtFormName = new QLineEdit(Frame5);
    txtFormName->setObjectName(QStringLiteral("txtFormName"));
    label(0, QStringLiteral("Name :"), txtFormName);
    grid->addWidget(txtFormName, 0, 1, 1, 3);

    Text7 = new QLineEdit(Frame5);
    Text7->setObjectName(QStringLiteral("Text7"));
    label(1, QStringLiteral("Action URL :"), Text7);
    auto* Command24 = new QPushButton(QStringLiteral("S"), Frame5);
    Command24->setObjectName(QStringLiteral("Command24"));
    Command24->setToolTip(QStringLiteral("Stored URLs"));
    auto* Command23 = new QPushButton(QStringLiteral("..."), Frame5);
    Command23->setObjectName(QStringLiteral("Command23"));
    // Both small buttons are kept to about the width of "..." plus padding.
    for (QPushButton* small : {Command24, Command23})
        small->setMaximumWidth(small->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
    grid->addWidget(Text7, 1, 1);
    grid->addWidget(Command24, 1, 2);
    grid->addWidget(Command23, 1, 3);

    Option1 = new QRadioButton(QStringLiteral("POST"), Frame5);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("GET"), Frame5);
    Option2->setObjectName(QStringLiteral("Option2"));
    // POST starts checked, so a new form gets METHOD=post unless GET is chosen.
    Option1->setChecked(true);
    auto* method = new QHBoxLayout;
    method->addWidget(Option1);
    method->addWidget(Option2);
    method->addStretch(1);
    auto* methodLabel = new QLabel(QStringLiteral("Method :"), Frame5);
    grid->addWidget(methodLabel, 2, 0);
    grid->addLayout(method, 2, 1, 1, 3);

    Combo4 = new QComboBox(Frame5);
    Combo4->setObjectName(QStringLiteral("Combo4"));
    Combo4->setEditable(true);
    // A typed value stays as the current text without being added to the list.
    Combo4->setInsertPolicy(QComboBox::NoInsert);
    label(3, QStringLiteral("Encode Type :"), Combo4);
    grid->addWidget(Combo4, 3, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    outer->addWidget(Frame5);

    auto* Command22 = new QPushButton(QStringLiteral("Enter Form Elements >>>>"), page);
    Command22->setObjectName(QStringLiteral("Command22"));
    auto* next = new QHBoxLayout;
    next->addStretch(1);
    next->addWidget(Command22);
    outer->addLayout(next);
    outer->addStretch(1);

    connect(Command22, &QPushButton::clicked, this, [this] { vsIndexTab1->setCurrentIndex(1); });
    connect(Command24, &QPushButton::clicked, this, [this] {
        const tw::BuilderState& s = tw::builderState();
        // The box changes only when a stored URL was picked.
        if (const auto url = tw::builder::pickStoredUrl(s.appPath, s.allText, s.selectedText, this)) {
            Text7->setText(*url);
            Text7->setFocus();
        }
    });
    connect(Command23, &QPushButton::clicked, this, [this] {
        const auto choice = tw::builder::chooseFile(QStringLiteral("Picture ?"), QStringLiteral("All File Types|*.*"),
                                                    tw::dialogStartFolder(), this);
        // The chosen file's path becomes a link through fileLinkFromPath; cancelling leaves the
        // box as it was.
        if (choice)
            Text7->setText(tw::fileLinkFromPath(choice->filePath));
    });
}

void Formwiz::buildElementPage(QWidget* page)
{
    auto* outer = new QGridLayout(page);

    auto* Frame1 = new QGroupBox(QStringLiteral("Selectable Elements"), page);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* kinds = new QGridLayout(Frame1);
    // The first six kinds fill column 0; the other five fill column 1, with Reset (index 10) on
    // row 3 above Submit (index 9) on row 4.
    const int column[11] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1};
    const int row[11] = {0, 1, 2, 3, 4, 5, 0, 1, 2, 4, 3};
    for (int k = 0; k < 11; ++k) {
        auto* b = new QPushButton(QLatin1String(kKinds[k].name), Frame1);
        b->setObjectName(QLatin1String(kKinds[k].button));
        kinds->addWidget(b, row[k], column[k]);
        kindButtons.append(b);
        // k is captured by value, so each button passes its own kind number k + 1.
        connect(b, &QPushButton::clicked, this, [this, k] { selectKind(k + 1); });
    }
    kinds->setRowStretch(6, 1);
    outer->addWidget(Frame1, 0, 0);

    auto* Frame2 = new QGroupBox(QStringLiteral("Current Element"), page);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* fields = new QGridLayout(Frame2);
    Label9 = new QLabel(QStringLiteral("Label9"), Frame2);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label9->setAlignment(Qt::AlignCenter);
    QFont title = Label9->font();
    title.setPointSizeF(title.pointSizeF() * 1.3);
    title.setBold(true);
    Label9->setFont(title);
    fields->addWidget(Label9, 0, 0, 1, 2);

    // A hidden field keeps its row and the spacing around it, so that the
    // fields an element shows fit the size the dialog opened at.
    const auto keepPlace = [](QWidget* w) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    };
    // Makes a caption and its box on row r, stores both through the given pointer references, and
    // keeps their place when hidden.
    auto addRow = [Frame2, fields, keepPlace](int r, QLabel*& label, const char* labelName, const QString& caption,
                                              QLineEdit*& box, const char* boxName) {
        label = new QLabel(caption, Frame2);
        label->setObjectName(QLatin1String(labelName));
        box = new QLineEdit(Frame2);
        box->setObjectName(QLatin1String(boxName));
        label->setBuddy(box);
        fields->addWidget(label, r, 0);
        fields->addWidget(box, r, 1);
        keepPlace(label);
        keepPlace(box);
    };
    addRow(1, Label2, "Label2", QStringLiteral("Name"), Text1, "Text1");
    addRow(2, Label8, "Label8", QStringLiteral("Default Value"), Text2, "Text2");
    addRow(3, Label1, "Label1", QStringLiteral("Max Length"), Text3, "Text3");
    // It shares row 3 with Max Length; only Check Box shows it, and that kind hides Max Length, so
    // the two never show together.
    chkCheckStatus = new QCheckBox(QStringLiteral("Check Status"), Frame2);
    chkCheckStatus->setObjectName(QStringLiteral("chkCheckStatus"));
    chkCheckStatus->hide();
    fields->addWidget(chkCheckStatus, 3, 0, 1, 2);
    keepPlace(chkCheckStatus);
    addRow(4, Label4, "Label4", QStringLiteral("Size/Columns"), Text4, "Text4");
    addRow(5, Label5, "Label5", QStringLiteral("Rows"), Text5, "Text5");
    addRow(6, Label6, "Label6", QStringLiteral("Visible Rows"), Text6, "Text6");
    Check1 = new QCheckBox(QStringLiteral("Multiple Selection"), Frame2);
    Check1->setObjectName(QStringLiteral("Check1"));
    fields->addWidget(Check1, 7, 0, 1, 2);
    keepPlace(Check1);
    Label7 = new QLabel(QStringLiteral("Text Wrap"), Frame2);
    Label7->setObjectName(QStringLiteral("Label7"));
    Combo2 = new QComboBox(Frame2);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setEditable(true);
    Combo2->setInsertPolicy(QComboBox::NoInsert);
    Label7->setBuddy(Combo2);
    fields->addWidget(Label7, 8, 0);
    fields->addWidget(Combo2, 8, 1);
    keepPlace(Label7);
    keepPlace(Combo2);
    auto* Command17 = new QPushButton(QStringLiteral("Add Element To Form >>>"), Frame2);
    Command17->setObjectName(QStringLiteral("Command17"));
    fields->addWidget(Command17, 9, 0, 1, 2);
    fields->setRowStretch(10, 1);
    fields->setColumnStretch(1, 1);
    // The element fields span both rows, beside the kind buttons and the info box.
    outer->addWidget(Frame2, 0, 1, 2, 1);

    auto* Frame4 = new QGroupBox(QStringLiteral("Info"), page);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    auto* info = new QVBoxLayout(Frame4);
    auto* Label12 = new QLabel(
        QStringLiteral("This page is for constructing a single element to enter into the form content,  constuct your "
                       "form element then click the add element button to add the current eliment into your form."),
        Frame4);
    Label12->setObjectName(QStringLiteral("Label12"));
    Label12->setWordWrap(true);
    info->addWidget(Label12);
    auto* Command15 = new QPushButton(QStringLiteral("Preview This Element"), Frame4);
    Command15->setObjectName(QStringLiteral("Command15"));
    auto* Command18 = new QPushButton(QStringLiteral("Insert Element"), Frame4);
    Command18->setObjectName(QStringLiteral("Command18"));
    info->addWidget(Command15);
    info->addWidget(Command18);
    info->addStretch(1);
    outer->addWidget(Frame4, 1, 0);
    outer->setColumnStretch(1, 1);

    // Edits in these fields feed the changed state that Quick checks.
    for (QLineEdit* box : {Text1, Text2, Text3, Text4, Text5, Text6})
        trackChanges(box);
    trackChanges(Combo2);
    trackChanges(Check1);
    connect(Command17, &QPushButton::clicked, this, &Formwiz::addElement);
    // Previews only the current element, not the whole form.
    connect(Command15, &QPushButton::clicked, this, [this] {
        process();
        tw::builder::showPreview(workHtml(), tw::ComponentLibraryBase::libraryFolder(), this);
    });
    // Inserts only the current element's HTML.
    connect(Command18, &QPushButton::clicked, this, [this] {
        process();
        finish(tw::ReturnInsert, workHtml());
    });
}

void Formwiz::buildContentsPage(QWidget* page)
{
    auto* outer = new QVBoxLayout(page);
    auto* Frame3 = new QGroupBox(QStringLiteral("Form Elements"), page);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto* grid = new QGridLayout(Frame3);
    auto* Label14 = new QLabel(QStringLiteral("You Must Add Form Elements to Form!"), Frame3);
    Label14->setObjectName(QStringLiteral("Label14"));
    grid->addWidget(Label14, 0, 0);
    List1 = new QListWidget(Frame3);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setUniformItemSizes(true);
    List1->setSelectionMode(QAbstractItemView::NoSelection);
    grid->addWidget(List1, 1, 0);

    // The grid starts with one empty row, which addElement fills before it adds any.
    Grid1 = new QTableWidget(1, ColumnCount, Frame3);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    QStringList headers;
    for (const char* h : kHeaders)
        headers << QLatin1String(h);
    Grid1->setHorizontalHeaderLabels(headers);
    // The designed widths, or the header's own where this font needs more.
    const QFontMetrics header(Grid1->horizontalHeader()->font());
    for (int c = 0; c < ColumnCount; ++c)
        m_columnWidths[c] = std::max(kWidthTwips[c] / kTwipsPerPixel,
                                     header.horizontalAdvance(headers.at(c)) + 3 * header.averageCharWidth());
    Grid1->verticalHeader()->hide();
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setWordWrap(false);
    // Hidden until the first element is added; until then the notice and list show.
    Grid1->hide();
    // When shown it covers the notice and the list.
    grid->addWidget(Grid1, 0, 0, 2, 1);
    grid->setRowStretch(1, 1);
    outer->addWidget(Frame3, 1);

    auto* Command21 = new QPushButton(QStringLiteral("<<<< Add another form Element"), page);
    Command21->setObjectName(QStringLiteral("Command21"));
    auto* back = new QHBoxLayout;
    back->addWidget(Command21);
    back->addStretch(1);
    outer->addLayout(back);
    connect(Command21, &QPushButton::clicked, this, [this] { vsIndexTab1->setCurrentIndex(1); });
}

void Formwiz::showEvent(QShowEvent* event)
{
    BuilderDialog::showEvent(event);
    // Centred on the screen rather than on the window it came from.
    if (QScreen* s = screen()) {
        const QRect area = s->geometry();
        // Places the dialog's centre on the centre of the screen's geometry.
        move(area.left() + area.width() / 2 - width() / 2, area.top() + area.height() / 2 - height() / 2);
    }
}

void Formwiz::clear()
{
    // The two checkboxes keep their ticks; only the text fields, the wrap text and the Check
    // Status box's visibility are reset.
    Text1->setText(QString());
    chkCheckStatus->hide();
    for (QLineEdit* box : {Text2, Text3, Text4, Text5, Text6})
        box->setText(QString());
    Combo2->setEditText(QString());
}

void Formwiz::selectKind(int kind)
{
    // kind must be 1 to 11; it indexes both kKinds and kindButtons at kind - 1.
    const Kind& k = kKinds[kind - 1];
    clear();
    Label9->setText(kindButtons.at(kind - 1)->text());
    elementKind = kind;
    Label4->setText(kind == Image ? QStringLiteral("URL") : QStringLiteral("Size/Columns"));
    // Submit and Reset fill the Default Value box, relabelled as the button title, after clear has
    // emptied it.
    Label8->setText(kind == Submit || kind == Reset ? QStringLiteral("Button Title") : QStringLiteral("Default Value"));
    if (kind == Submit)
        Text2->setText(QStringLiteral("Submit"));
    if (kind == Reset)
        Text2->setText(QStringLiteral("Reset"));
    const auto show = [](bool shown, std::initializer_list<QWidget*> widgets) {
        for (QWidget* w : widgets)
            w->setVisible(shown);
    };
    // Name and Default Value show for every kind; the rest follow the kind's flags.
    show(true, {Text1, Label2, Text2, Label8});
    show(k.maxLength, {Text3, Label1});
    show(k.size, {Text4, Label4});
    show(k.rows, {Text5, Label5});
    show(k.visibleRows, {Text6, Label6});
    show(k.multiple, {Check1});
    show(k.wrap, {Combo2, Label7});
    // Hidden by clear above, so only Check Box shows it.
    if (k.checkStatus)
        chkCheckStatus->show();
}

void Formwiz::process()
{
    const Kind& k = kKinds[elementKind - 1];
    QString html;
    // An attribute is written only when its value is not empty; NAME, VALUE, MAXLENGTH and SRC
    // values are quoted, SIZE, COLS, ROWS and WRAP are written as typed.
    auto piece = [&html](const char* literal, const QString& value, bool quote) {
        if (!value.isEmpty())
            html += QLatin1String(literal) + (quote ? tw::quotedValue(value) : value);
    };
    auto name = [&] { piece(" NAME=", Text1->text(), true); };
    auto type = [&] { html += QStringLiteral(" TYPE=") + tw::quotedValue(QLatin1String(k.type)); };
    auto value = [&] { piece(" VALUE=", Text2->text(), true); };
    auto maxLength = [&] { piece(" MAXLENGTH=", Text3->text(), true); };
    // "Size/Columns" is a one-line box's width in characters, a text area's
    // in columns.
    auto size = [&] { piece(" SIZE=", Text4->text(), false); };
    auto cols = [&] { piece(" COLS=", Text4->text(), false); };

    // Text Area and Dropdown List get their own tags; every other kind is an INPUT with its TYPE
    // word.
    switch (elementKind) {
    case TextArea:
        html = QStringLiteral("<TEXTAREA");
        name();
        maxLength();
        piece(" ROWS=", Text5->text(), false);
        cols();
        piece(" WRAP=", Combo2->currentText(), false);
        // A text area's default text is its content; browsers ignore VALUE.
        html += QLatin1Char('>') + tw::escapedText(Text2->text()) + QStringLiteral("</TEXTAREA>");
        break;
    case Dropdown: {
        html = QStringLiteral("<SELECT");
        if (Check1->isChecked())
            html += QStringLiteral(" MULTIPLE");
        name();
        value();
        piece(" SIZE=", Text6->text(), false);
        html += QLatin1Char('>') + kCrLf;
        // The option count comes from the Rows field: "3" writes three empty "<OPTION>" lines.
        const int options = optionCount(Text5->text());
        const QString line = QStringLiteral("<OPTION>") + kCrLf;
        // Each option line is 10 characters and "</SELECT>" is 9, so 3 options reserve 39 more.
        html.reserve(html.size() + qsizetype(options) * line.size() + 9);
        for (int i = 0; i < options; ++i)
            html += line;
        html += QStringLiteral("</SELECT>");
        break;
    }
    default:
        html = QStringLiteral("<INPUT");
        name();
        type();
        value();
        // Only Text Box and Password get MAXLENGTH and SIZE; Image takes its SRC from the box
        // labelled URL.
        if (elementKind == TextBox || elementKind == Password) {
            maxLength();
            size();
        } else if (elementKind == CheckBox) {
            if (chkCheckStatus->isChecked())
                html += QStringLiteral(" CHECKED");
        } else if (elementKind == Image) {
            piece(" SRC=", Text4->text(), true);
        }
        html += QLatin1Char('>');
        break;
    }
    // Replaces whatever workHtml held, including a built form.
    workHtml() = html;
}

void Formwiz::addElement()
{
    process();
    setChanged(true);
    // The list entry reads like "Text Box > <INPUT ...>".
    List1->addItem(Label9->text() + QStringLiteral(" > ") + workHtml());
    // The first element takes the grid's initial empty row.
    const QTableWidgetItem* first = Grid1->item(0, Item);
    // The first add finds row 0's Item cell missing and fills row 0; each later add appends a row,
    // so the second lands on row 1.
    int row = Grid1->rowCount();
    if (!first || first->text().isEmpty())
        row = 0;
    else
        Grid1->insertRow(row);
    // The Item column numbers rows from 1 with a leading blank: row 0 shows " 1".
    const QString texts[ColumnCount] = {
        QLatin1Char(' ') + QString::number(row + 1),
        Label9->text(),
        Text1->text(),
        Text2->text(),
        Text3->text(),
        Text4->text(),
        Text5->text(),
        Text6->text(),
        Check1->isChecked() ? QStringLiteral(" 1") : QStringLiteral(" 0"),
        Combo2->currentText(),
        workHtml(),
    };
    for (int c = 0; c < ColumnCount; ++c)
        Grid1->setItem(row, c, new QTableWidgetItem(texts[c]));
    // Widths are set again after every add.
    for (int c = 0; c < ColumnCount; ++c)
        Grid1->setColumnWidth(c, m_columnWidths[c]);
    Grid1->show();
    Grid1->raise();
    // Shows the contents page with the grid raised over the notice and list.
    vsIndexTab1->setCurrentIndex(2);
}

void Formwiz::gofoit()
{
    // Only filled setup fields add attributes, and METHOD follows whichever radio button is
    // checked.
    QString open = QStringLiteral("<FORM");
    if (!txtFormName->text().isEmpty())
        open += QStringLiteral(" NAME=") + tw::quotedValue(txtFormName->text());
    if (Option1->isChecked())
        open += QStringLiteral(" METHOD=post");
    if (Option2->isChecked())
        open += QStringLiteral(" METHOD=get");
    if (!Text7->text().isEmpty())
        open += QStringLiteral(" ACTION=") + tw::quotedValue(Text7->text());
    if (!Combo4->currentText().isEmpty())
        open += QStringLiteral(" ENCTYPE=") + tw::quotedValue(Combo4->currentText());
    open += QLatin1Char('>');

    QString html = open + kCrLf;
    const int rows = Grid1->rowCount();
    // Each row's HTML goes on its own line; a row with no HTML cell, such as the unfilled first
    // row, gives an empty line.
    for (int r = 0; r < rows; ++r) {
        const QTableWidgetItem* cell = Grid1->item(r, Html);
        if (cell)
            html += cell->text();
        html += kCrLf;
    }
    html += QStringLiteral("</FORM>") + kCrLf;
    // The whole form replaces workHtml for the caller to show or insert.
    workHtml() = html;
}

void Formwiz::quick()
{
    // With changes, any answer but Yes returns without inserting anything.
    if (changed()
        && tw::DialogSeam::message(QStringLiteral("Lose all changes"), tw::MsgButtons::YesNo, tw::MsgIcon::Question,
                                   QStringLiteral("Are you sure ?"), this, tw::MsgDefault::No)
               != tw::MsgYes)
        return;
    // The placeholders are written as empty quoted values.
    const QString p = QStringLiteral("\"\"");
    // The skeleton is a commented FORM with empty ACTION, METHOD and ENCTYPE and one INPUT with
    // empty TYPE, NAME and VALUE, each on its own CR LF line.
    finish(tw::ReturnInsert, kCrLf + QStringLiteral("<!-- *** FORM *** -->") + kCrLf + QStringLiteral("<FORM ACTION=") + p
                                 + QStringLiteral(" METHOD=") + p + QStringLiteral(" ENCTYPE=") + p + QLatin1Char('>')
                                 + kCrLf + QStringLiteral("<INPUT TYPE=") + p + QStringLiteral(" NAME=") + p
                                 + QStringLiteral(" VALUE=") + p + QLatin1Char('>') + kCrLf + QStringLiteral("</FORM>")
                                 + kCrLf + QStringLiteral("<!-- ************* -->") + kCrLf);
}
