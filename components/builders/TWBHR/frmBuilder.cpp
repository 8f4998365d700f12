/*
 * Builds one <hr> tag from the dialog's fields. go assembles the tag into g_workHtml; To Doc and
 * Preview both call go first, then insert the tag or show it in a preview. Quick inserts a bare
 * "<hr>" without reading any field. The colour swatch starts at kNoColour, and Choose replaces it
 * with the picker's result.
 */
#include "frmBuilder.h"

#include "components/common/BuilderBase.h"
#include "components/common/BuilderCalls.h"
#include "components/common/BuilderColour.h"
#include "components/common/ColourSwatch.h"
#include "components/common/ComponentLibraryBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

using namespace tw;

namespace {
// This library's work state: the tag as last built.
QString g_workHtml;

// Blanks off both ends; tabs and line breaks stay.
QString trimBlanks(const QString& text)
{
    // Only ' ' characters are removed, unlike QString::trimmed. Example: "  50 \t " becomes "50
    // \t", because the tab stops the trim from the right.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}
} // namespace

// The alignment choices are added after buildControls, with nothing selected and empty text, so go
// adds no align attribute until the user picks or types one.
frmBuilder::frmBuilder() : BuilderDialog(QStringLiteral("frmBuilder"), QStringLiteral("Horizontal Rule Builder"), 270)
{
    setDesignSize(6195, 2835);
    buildControls();
    comAlign->clear();
    comAlign->addItems({QStringLiteral("left"), QStringLiteral("middle"), QStringLiteral("right")});
    comAlign->setCurrentIndex(-1);
    comAlign->setEditText(QString());
}

void frmBuilder::buildControls()
{
    auto* layout = new QVBoxLayout(body());
    auto* frame = new QGroupBox(body());
    auto* grid = new QGridLayout(frame);
    // Every caption goes in grid row 0, above its field in row 1.
    auto label = [frame, grid](const QString& name, const QString& text, int column) {
        auto* l = new QLabel(text, frame);
        l->setObjectName(name);
        grid->addWidget(l, 0, column);
        return l;
    };
    auto lineBox = [frame](const QString& name) {
        auto* edit = new QLineEdit(frame);
        edit->setObjectName(name);
        // Lifts QLineEdit's default 32767-character limit.
        edit->setMaxLength(std::numeric_limits<int>::max());
        edit->setMinimumWidth(64);
        return edit;
    };

    comAlign = new QComboBox(frame);
    comAlign->setObjectName(QStringLiteral("comAlign"));
    comAlign->setEditable(true);
    // Typed alignments are used as text but are never added to the list.
    comAlign->setInsertPolicy(QComboBox::NoInsert);
    comAlign->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    comAlign->setMinimumWidth(96);
    label(QStringLiteral("Label1_2"), QStringLiteral("Align :"), 0)->setBuddy(comAlign);
    grid->addWidget(comAlign, 1, 0);

    Text1 = lineBox(QStringLiteral("Text1"));
    label(QStringLiteral("Label1_0"), QStringLiteral("Size :"), 1)->setBuddy(Text1);
    grid->addWidget(Text1, 1, 1);

    Text2 = lineBox(QStringLiteral("Text2"));
    label(QStringLiteral("Label1_1"), QStringLiteral("Width :"), 2)->setBuddy(Text2);
    grid->addWidget(Text2, 1, 2);

    label(QStringLiteral("Label2"), QStringLiteral("Colour :"), 3);
    auto* colourRow = new QHBoxLayout;
    lblCOL = new ColourSwatch(frame);
    lblCOL->setObjectName(QStringLiteral("lblCOL"));
    // Starting at grey means a new rule gets no colour attribute unless a colour is chosen.
    lblCOL->setFillColor(kNoColour);
    lblCOL->setToolTip(QStringLiteral("Grey: no colour"));
    auto* choose = new QPushButton(QStringLiteral("Choose"), frame);
    choose->setObjectName(QStringLiteral("Command1"));
    choose->setAutoDefault(false);
    connect(choose, &QPushButton::clicked, this, &frmBuilder::chooseColour);
    colourRow->addWidget(lblCOL);
    colourRow->addWidget(choose);
    grid->addLayout(colourRow, 1, 3);

    chkNoshade = new QCheckBox(QStringLiteral("Noshade"), frame);
    chkNoshade->setObjectName(QStringLiteral("chkNoshade"));
    grid->addWidget(chkNoshade, 1, 4);
    layout->addWidget(frame);

    addHelpButton();
    connect(addLeftButton(QStringLiteral("cmdPreview"), QStringLiteral("&Preview")), &QPushButton::clicked, this,
            &frmBuilder::preview);
    connect(addLeftButton(QStringLiteral("cmdQuick"), QStringLiteral("&Quick")), &QPushButton::clicked, this,
            &frmBuilder::quick);
    connect(addRightButton(QStringLiteral("cmdOK"), QStringLiteral("&To Doc")), &QPushButton::clicked, this,
            &frmBuilder::toDoc);
    addCancelButton(QStringLiteral("cmdCancel"));
}

// Attributes come in a fixed order (align, color, noshade, size, width) and are not quoted.
// Example: align "center", size " 3 ", an empty width and the grey swatch give "<hr align=center
// size=3>".
void frmBuilder::go()
{
    QString html = QStringLiteral("<hr");
    const QString align = trimBlanks(comAlign->currentText());
    if (!align.isEmpty())
        html += QStringLiteral(" align=") + align;
    const QString digits = colour::vbColourToHex(lblCOL->fillColor());
    // A swatch whose digits come out as "808080" is treated as no colour, even if that grey was
    // picked on purpose.
    if (digits != QLatin1String("808080"))
        html += QStringLiteral(" color=#") + digits;
    if (chkNoshade->isChecked())
        html += QStringLiteral(" noshade");
    if (const QString size = trimBlanks(Text1->text()); !size.isEmpty())
        html += QStringLiteral(" size=") + size;
    if (const QString width = trimBlanks(Text2->text()); !width.isEmpty())
        html += QStringLiteral(" width=") + width;
    html += QLatin1Char('>');
    g_workHtml = html;
}

void frmBuilder::chooseColour()
{
    // A cancelled picker returns nothing and the swatch keeps its colour.
    if (const auto chosen = builder::pickColour(builderState().appPath, lblCOL->fillColor(), this))
        lblCOL->setFillColor(*chosen);
}

void frmBuilder::toDoc()
{
    go();
    finish(ReturnInsert, g_workHtml);
}

void frmBuilder::quick()
{
    // Ignores every field.
    finish(ReturnInsert, QStringLiteral("<hr>"));
}

void frmBuilder::preview()
{
    go();
    builder::showPreview(g_workHtml, ComponentLibraryBase::libraryFolder(), this);
}
