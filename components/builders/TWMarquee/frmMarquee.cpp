/*
 * Builds a MARQUEE element from a form of text, options, combo boxes and two colour swatches, and
 * either inserts it or previews it. The constructor builds the controls, then load sets the
 * defaults, takes the scroll text from the editor's selection and clears the changed flag. go
 * turns the current form into markup and stores it in g_workHtml; To Doc and Preview each call go
 * first and then pass that string on, to finish or to showPreview. Edits to the boxes and to the
 * non-default options mark the dialog changed, which the confirming Cancel uses.
 */
#include "frmMarquee.h"

#include "components/common/BuilderBase.h"
#include "components/common/BuilderCalls.h"
#include "components/common/BuilderColour.h"
#include "components/common/ColourSwatch.h"
#include "components/common/ComponentLibraryBase.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <limits>

using namespace tw;

namespace {
// This library's work state: the element as last built.
QString g_workHtml;

// Parallel to kBehaviourAttributes: go finds the combo text's position here and writes the
// attribute at the same position, so the two lists must stay in step.
const QStringList kBehaviours = {QStringLiteral("Scroll off the page"), QStringLiteral("Scroll to the edge of the page"),
                                 QStringLiteral("Scroll back and forth in the page")};
const QStringList kBehaviourAttributes = {QStringLiteral(" behavior=scroll"), QStringLiteral(" behavior=slide"),
                                          QStringLiteral(" behavior=alternate")};

// A named line edit whose length limit is raised from QLineEdit's default of 32767 characters to
// the largest int.
QLineEdit* box(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(std::numeric_limits<int>::max()); // a long selection stays whole
    return edit;
}

// Adding the button to the group makes it mutually exclusive with the group's other buttons.
QRadioButton* option(const QString& name, const QString& text, QButtonGroup* group, QWidget* parent)
{
    auto* button = new QRadioButton(text, parent);
    button->setObjectName(name);
    group->addButton(button);
    return button;
}

// Moves the widgets into one margin-free horizontal strip; the trailing stretch keeps them packed
// to the left.
QWidget* row(QWidget* parent, std::initializer_list<QWidget*> widgets)
{
    auto* line = new QWidget(parent);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets) {
        w->setParent(line);
        layout->addWidget(w);
    }
    layout->addStretch(1);
    return line;
}

// The designed field colours, with dark text whatever the desktop's palette.
void tint(QWidget* field, const QColor& colour)
{
    // Base colours a line edit's field and Button a combo box's face; the text roles are set to
    // black for both.
    QPalette p = field->palette();
    p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Button, colour);
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::ButtonText, Qt::black);
    field->setPalette(p);
}
} // namespace

frmMarquee::frmMarquee() : BuilderDialog(QStringLiteral("frmMarquee"), QStringLiteral("Marquee Wizard"), 305)
{
    setDesignSize(6495, 5655);
    setCentredOnScreen(true);
    setBuilderTitle(QStringLiteral("Marquee Builder"));
    buildControls();
    load();
}

void frmMarquee::buildControls()
{
    // The header's small line is this builder's own caption.
    if (auto* header = findChild<QLabel*>(QStringLiteral("lblHeader"))) {
        header->setObjectName(QStringLiteral("Label20"));
        header->setText(QStringLiteral("Marquee Builder"));
    }
    auto* layout = new QVBoxLayout(body());

    auto* frame1 = new QGroupBox(body());
    auto* f1 = new QGridLayout(frame1);
    Text1 = box(QStringLiteral("Text1"), frame1);
    tint(Text1, Qt::cyan);
    f1->addWidget(new QLabel(QStringLiteral("Scroll Text :"), frame1), 0, 0);
    f1->addWidget(Text1, 0, 1);
    // Each group holds one set of options, so alignment, direction and unit are chosen
    // independently.
    auto* alignment = new QButtonGroup(this);
    Option1 = option(QStringLiteral("Option1"), QStringLiteral("None"), alignment, frame1);
    Option2 = option(QStringLiteral("Option2"), QStringLiteral("Top"), alignment, frame1);
    Option3 = option(QStringLiteral("Option3"), QStringLiteral("Middle"), alignment, frame1);
    Option4 = option(QStringLiteral("Option4"), QStringLiteral("Bottom"), alignment, frame1);
    f1->addWidget(new QLabel(QStringLiteral("Alignment :"), frame1), 1, 0);
    f1->addWidget(row(frame1, {Option1, Option2, Option3, Option4}), 1, 1);
    layout->addWidget(frame1);

    auto* frame2 = new QGroupBox(body());
    auto* f2 = new QGridLayout(frame2);
    // Not editable, so its current text is one of the three behaviours or empty, which go's lookup
    // relies on.
    Combo1 = new QComboBox(frame2);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    tint(Combo1, Qt::yellow);
    Combo2 = new QComboBox(frame2);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    // Editable with NoInsert: a typed loop count is read back through currentText but never added
    // to the list.
    Combo2->setEditable(true);
    Combo2->setInsertPolicy(QComboBox::NoInsert);
    f2->addWidget(new QLabel(QStringLiteral("Behavior :"), frame2), 0, 0);
    f2->addWidget(Combo1, 0, 1);
    f2->addWidget(new QLabel(QStringLiteral("Loop :"), frame2), 0, 2);
    f2->addWidget(Combo2, 0, 3);
    auto* direction = new QButtonGroup(this);
    Option5 = option(QStringLiteral("Option5"), QStringLiteral("Left"), direction, frame2);
    Option6 = option(QStringLiteral("Option6"), QStringLiteral("Right"), direction, frame2);
    f2->addWidget(new QLabel(QStringLiteral("Direction :"), frame2), 1, 0);
    f2->addWidget(row(frame2, {Option5, Option6}), 1, 1);
    Text2 = box(QStringLiteral("Text2"), frame2);
    Text3 = box(QStringLiteral("Text3"), frame2);
    Text2->setFixedWidth(72);
    Text3->setFixedWidth(72);
    f2->addWidget(new QLabel(QStringLiteral("Scroll Step :"), frame2), 2, 0);
    f2->addWidget(row(frame2, {Text2, new QLabel(QStringLiteral("Pixels"))}), 2, 1);
    f2->addWidget(new QLabel(QStringLiteral("Delay for :"), frame2), 2, 2);
    f2->addWidget(row(frame2, {Text3, new QLabel(QStringLiteral("milliseconds"))}), 2, 3);
    layout->addWidget(frame2);

    auto* frame3 = new QGroupBox(body());
    auto* f3 = new QGridLayout(frame3);
    Text4 = box(QStringLiteral("Text4"), frame3);
    Text5 = box(QStringLiteral("Text5"), frame3);
    Text6 = box(QStringLiteral("Text6"), frame3);
    Text7 = box(QStringLiteral("Text7"), frame3);
    f3->addWidget(new QLabel(QStringLiteral("Height :"), frame3), 0, 0);
    f3->addWidget(Text4, 0, 1);
    f3->addWidget(new QLabel(QStringLiteral("Width :"), frame3), 0, 2);
    f3->addWidget(Text5, 0, 3);
    auto* unit = new QButtonGroup(this);
    Option7 = option(QStringLiteral("Option7"), QStringLiteral("Pixels"), unit, frame3);
    Option8 = option(QStringLiteral("Option8"), QStringLiteral("Percent"), unit, frame3);
    f3->addWidget(row(frame3, {Option7, Option8}), 1, 1, 1, 3);
    f3->addWidget(new QLabel(QStringLiteral("Horizontal Space :"), frame3), 2, 0);
    f3->addWidget(Text6, 2, 1);
    f3->addWidget(new QLabel(QStringLiteral("Vertical Space :"), frame3), 2, 2);
    f3->addWidget(Text7, 2, 3);

    // Builds a titled group holding a tick box, a swatch and a button, and stores the new tick box
    // and swatch through the reference parameters. Each button's click opens chooseColour on its
    // own swatch only.
    auto colourFrame = [this, frame3](const QString& title, QCheckBox*& check, const QString& checkName,
                                      ColourSwatch*& shape, const QString& shapeName, const QString& buttonName) {
        auto* frame = new QGroupBox(title, frame3);
        auto* l = new QHBoxLayout(frame);
        check = new QCheckBox(frame);
        check->setObjectName(checkName);
        shape = new ColourSwatch(frame);
        shape->setObjectName(shapeName);
        auto* choose = new QPushButton(QStringLiteral("Choose A Colour"), frame);
        choose->setObjectName(buttonName);
        // Keeps Enter from pressing this button when it has focus.
        choose->setAutoDefault(false);
        l->addWidget(check);
        l->addWidget(shape);
        l->addWidget(choose);
        ColourSwatch* target = shape;
        connect(choose, &QPushButton::clicked, this, [this, target] { chooseColour(target); });
        return frame;
    };
    // The text colour uses Check1 and Shape2, and the background uses Check2 and Shape1; go reads
    // them in those pairs.
    f3->addWidget(colourFrame(QStringLiteral("Text Colour"), Check1, QStringLiteral("Check1"), Shape2,
                              QStringLiteral("Shape2"), QStringLiteral("Command6")),
                  3, 0, 1, 2);
    f3->addWidget(colourFrame(QStringLiteral("Background Colour"), Check2, QStringLiteral("Check2"), Shape1,
                              QStringLiteral("Shape1"), QStringLiteral("Command5")),
                  3, 2, 1, 2);
    layout->addWidget(frame3);

    addHelpButton(QStringLiteral("Command3"));
    connect(addLeftButton(QStringLiteral("Command4"), QStringLiteral("&Preview")), &QPushButton::clicked, this,
            &frmMarquee::preview);
    QPushButton* toDoc = addRightButton(QStringLiteral("Command1"), QStringLiteral("&To Doc"));
    QFont bold = toDoc->font();
    bold.setBold(true);
    toDoc->setFont(bold);
    connect(toDoc, &QPushButton::clicked, this, &frmMarquee::toDoc);
    addConfirmingCancelButton(QStringLiteral("Command2"), QStringLiteral("Quit Marquee Builder ?"));

    // What counts as an edit: the text boxes, typing into the loop box, and the
    // options other than each group's first.
    for (QLineEdit* edit : {Text1, Text2, Text3, Text4, Text5, Text6, Text7})
        trackChanges(edit);
    // textEdited fires only on typing, so load's setEditText does not count as an edit.
    connect(Combo2->lineEdit(), &QLineEdit::textEdited, this, [this] { setChanged(true); });
    // Option1, Option5 and Option7 are the defaults load checks, so clicking back to them does not
    // mark the dialog changed.
    for (QRadioButton* button : {Option2, Option3, Option4, Option6, Option8})
        connect(button, &QRadioButton::clicked, this, [this] { setChanged(true); });
}

void frmMarquee::load()
{
    Option1->setChecked(true);
    Option5->setChecked(true);
    Option7->setChecked(true);
    // The background swatch and the text swatch; go converts these values to hex only when the
    // matching box is ticked.
    Shape1->setFillColor(0x00C0C0C0);
    Shape2->setFillColor(0x00000000);
    Text1->setText(builderState().selectedText);
    Combo1->clear();
    Combo1->addItems(kBehaviours);
    // No behaviour is selected, so go's lookup finds nothing and writes no behavior attribute.
    Combo1->setCurrentIndex(-1);
    Combo2->clear();
    Combo2->addItem(QStringLiteral("Unlimited"));
    for (int i = 1; i <= 10; ++i)
        Combo2->addItem(QString::number(i));
    Combo2->setCurrentIndex(-1);
    // Leaves the loop box blank, so go writes no loop attribute until one is picked or typed.
    Combo2->setEditText(QString());
    for (QLineEdit* edit : {Text2, Text3, Text4, Text5, Text6, Text7})
        edit->clear();
    // Last, so that the text and option settings above leave the dialog unchanged.
    setChanged(false);
}

// Example: Middle, "Scroll back and forth in the page", loop "3", Right, height "50", Percent and
// text "Hi" give "<MARQUEE align=middle behavior=alternate loop=3 direction=right
// height=50%>Hi</MARQUEE>".
void frmMarquee::go()
{
    QString html = QStringLiteral("<MARQUEE");
    if (Option2->isChecked())
        html += QStringLiteral(" align=top");
    else if (Option3->isChecked())
        html += QStringLiteral(" align=middle");
    else if (Option4->isChecked())
        html += QStringLiteral(" align=bottom");
    // indexOf returns -1 for an empty or unlisted text, which skips the attribute.
    if (const qsizetype b = kBehaviours.indexOf(Combo1->currentText()); b >= 0)
        html += kBehaviourAttributes.at(b);
    const QString loop = Combo2->currentText();
    // The "Unlimited" entry becomes "infinite"; any other non-empty text, typed or chosen, is
    // written unchanged.
    if (loop == QLatin1String("Unlimited"))
        html += QStringLiteral(" loop=infinite");
    else if (!loop.isEmpty())
        html += QStringLiteral(" loop=") + loop;
    // A direction is always written, left unless Right is checked.
    html += Option6->isChecked() ? QStringLiteral(" direction=right") : QStringLiteral(" direction=left");
    const QString percent = Option8->isChecked() ? QStringLiteral("%") : QString();
    // Fixed order of the numeric attributes in the output; an empty box is skipped.
    const std::pair<QLineEdit*, QString> values[] = {
        {Text2, QStringLiteral(" scrollamount=")}, {Text3, QStringLiteral(" scrolldelay=")},
        {Text4, QStringLiteral(" height=")},       {Text5, QStringLiteral(" width=")},
        {Text6, QStringLiteral(" hspace=")},       {Text7, QStringLiteral(" vspace=")}};
    for (const auto& [edit, attribute] : values) {
        if (edit->text().isEmpty())
            continue;
        html += attribute + edit->text();
        // The unit choice applies only to height and width; step, delay and the two spaces get no
        // suffix.
        if (edit == Text4 || edit == Text5)
            html += percent;
    }
    if (Check2->isChecked())
        html += QStringLiteral(" bgcolor=#") + colour::vbColourToHex(Shape1->fillColor());
    html += QLatin1Char('>');
    // The scroll text is wrapped in a font element only when the text colour box is ticked.
    const bool font = Check1->isChecked();
    if (font)
        html += QStringLiteral("<font color=#") + colour::vbColourToHex(Shape2->fillColor()) + QLatin1Char('>');
    html += Text1->text();
    if (font)
        html += QStringLiteral("</font>");
    html += QStringLiteral("</MARQUEE>");
    g_workHtml = html;
}

// pickColour returns nothing on cancel, which leaves the swatch as it was.
void frmMarquee::chooseColour(ColourSwatch* shape)
{
    // The tick stays as it is: a colour is written only while its box is ticked.
    if (const auto chosen = builder::pickColour(builderState().appPath, shape->fillColor(), this))
        shape->setFillColor(*chosen);
}

void frmMarquee::toDoc()
{
    go();
    finish(ReturnInsert, g_workHtml);
}

void frmMarquee::preview()
{
    go();
    builder::showPreview(g_workHtml, ComponentLibraryBase::libraryFolder(), this);
}
