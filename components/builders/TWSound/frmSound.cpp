/*
 * Builds a BGSOUND tag from a sound file field and a loop box, then inserts it or previews it. The
 * constructor builds the controls, empties the file field and fills the loop list with "Infinite"
 * and 1 to 10 while leaving it blank. The "..." button fills the file field from a file dialog. go
 * writes the tag into g_soundTag; To Doc and Preview both call go and then pass that string on.
 */
#include "frmSound.h"

#include "components/common/BuilderBase.h"
#include "components/common/BuilderCalls.h"
#include "components/common/ComponentLibraryBase.h"
#include "components/common/QuotedValue.h"
#include "model/FileTypeList.h"
#include "platform/FileLink.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <limits>

using namespace tw;

namespace {
// This library's work state: the tag as last built.
QString g_soundTag;

// Colours only the field's background and keeps its text black.
void tint(QWidget* field, const QColor& colour)
{
    QPalette p = field->palette();
    p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Text, Qt::black);
    field->setPalette(p);
}
} // namespace

const QString frmSound::kSoundFilter = QStringLiteral(
    "All Sound Types|*.wav;*.snd;*.au;*.aif;*.aifc;*.aiff;*.wma;*.mp3;*.asx;*.wax;*.m3u;*.wvx;*.wmx;*.mid;;*.rmi;;"
    "*.midi;*.avi;*.wvm;*.asf;*.wm;*.wma;*.wmv|All Files (*.*)|*.*");

frmSound::frmSound() : BuilderDialog(QStringLiteral("frmSound"), QStringLiteral("Background Sound"), 310)
{
    setCentredOnScreen(true);
    setBuilderTitle(QStringLiteral("Sound Builder"));
    buildControls();
    Text1->clear();
    Combo1->clear();
    Combo1->addItem(QStringLiteral("Infinite"));
    for (int i = 1; i <= 10; ++i)
        Combo1->addItem(QString::number(i));
    // The loop starts blank, so a tag built without a choice gets an empty quoted LOOP value.
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QString());
}

void frmSound::buildControls()
{
    if (auto* header = findChild<QLabel*>(QStringLiteral("lblHeader"))) {
        header->setObjectName(QStringLiteral("Label3"));
        header->setText(QStringLiteral("My Sound Builder"));
    }
    auto* grid = new QGridLayout(body());
    Text1 = new QLineEdit(body());
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setToolTip(QStringLiteral("Sound filename"));
    Text1->setMaxLength(std::numeric_limits<int>::max());
    // The file field is yellow and the loop box green.
    Text1->setMinimumWidth(300);
    tint(Text1, Qt::yellow);
    auto* fileLabel = new QLabel(QStringLiteral("Sound File :"), body());
    fileLabel->setBuddy(Text1);
    auto* choose = new QPushButton(QStringLiteral("..."), body());
    choose->setObjectName(QStringLiteral("Command5"));
    choose->setToolTip(QStringLiteral("Choose a file"));
    choose->setAutoDefault(false);
    choose->setFixedWidth(32);
    connect(choose, &QPushButton::clicked, this, &frmSound::chooseFile);
    grid->addWidget(fileLabel, 0, 0);
    grid->addWidget(Text1, 0, 1);
    grid->addWidget(choose, 0, 2);

    Combo1 = new QComboBox(body());
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setToolTip(QStringLiteral("Loop"));
    Combo1->setMinimumWidth(110);
    tint(Combo1, Qt::green);
    auto* loopLabel = new QLabel(QStringLiteral("Loop :"), body());
    loopLabel->setBuddy(Combo1);
    grid->addWidget(loopLabel, 1, 0);
    grid->addWidget(Combo1, 1, 1, Qt::AlignLeft);
    grid->setRowStretch(2, 1);

    addHelpButton(QStringLiteral("Command3"))->setToolTip(QStringLiteral("Show help"));
    QPushButton* previewButton = addLeftButton(QStringLiteral("Command4"), QStringLiteral("&Preview"));
    previewButton->setToolTip(QStringLiteral("Preview HTML"));
    connect(previewButton, &QPushButton::clicked, this, &frmSound::preview);
    QPushButton* toDocButton = addRightButton(QStringLiteral("Command1"), QStringLiteral("&To Doc"));
    toDocButton->setToolTip(QStringLiteral("Click this when done"));
    connect(toDocButton, &QPushButton::clicked, this, &frmSound::toDoc);
    addCancelButton(QStringLiteral("Command2"));
}

// Example: loop "3" gives "<BGSOUND SRC=" followed by the quoted file name and " LOOP=3>"; the
// file name always passes through quotedValue, while the loop value is written unquoted.
void frmSound::go()
{
    const QString loop = Combo1->currentText();
    QString tag = QStringLiteral("<BGSOUND SRC=") + tw::quotedValue(Text1->text());
    // Compared in upper case, so a typed "infinite" or "Infinite" both give LOOP=INFINITE.
    if (loop.toUpper() == QLatin1String("INFINITE"))
        tag += QStringLiteral(" LOOP=INFINITE>");
    else if (loop.isEmpty())
        tag += QStringLiteral(" LOOP=\"\">"); // a bare "LOOP=>" would be misread
    else
        tag += QStringLiteral(" LOOP=") + loop + QLatin1Char('>');
    g_soundTag = tag;
}

void frmSound::chooseFile()
{
    // The dialog opens at dialogStartFolder; a cancel leaves the field unchanged, and a choice is
    // stored as the link fileLinkFromPath makes from its path.
    if (const auto chosen = builder::chooseFile(QStringLiteral("Sound File ?"), kSoundFilter, dialogStartFolder(), this))
        Text1->setText(fileLinkFromPath(chosen->filePath));
}

void frmSound::toDoc()
{
    go();
    finish(ReturnInsert, g_soundTag);
}

void frmSound::preview()
{
    g_soundTag.clear();
    go();
    builder::showPreview(g_soundTag, ComponentLibraryBase::libraryFolder(), this);
}
