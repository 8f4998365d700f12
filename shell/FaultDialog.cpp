#include "shell/FaultDialog.h"

#include "platform/DialogSeam.h"
#include "shell/FaultReport.h"
#include "model/ProgramFacts.h"
#include "shell/HelpAccess.h"

#include <QClipboard>
#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace tw {

namespace {

constexpr int kDialogWidth = 440;

QLabel* namedLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// A value that may be long: clipped by the fixed width rather than widening it.
QLabel* valueLabel(const QString& name, const QString& text, QWidget* parent)
{
    QLabel* label = namedLabel(name, text, parent);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

// Read-only and borderless, blending with the dialog like a label but still
// selectable.
void makePlainBox(QWidget* box)
{
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    box->setPalette(pal);
}

} // namespace

FaultDialog::FaultDialog(QWidget* parent)
    : QDialog(parent)
{
    const FaultReportRecord& report = FaultReport();
    m_versionText = QStringLiteral("Version %1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision);
    m_dateText = generalDateText(QDateTime::currentDateTime());

    setObjectName(QStringLiteral("frmError"));
    setWindowTitle(QStringLiteral("Error"));

    auto* layout = new QVBoxLayout(this);

    // Heading: "Error #" and the number in large bold type, Serious in grey below.
    QFont headingFont = font();
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.8);
    headingFont.setBold(true);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(0);
    QLabel* errorCaption = namedLabel(QStringLiteral("lblErrorCaption"), QStringLiteral("Error #"), this);
    QLabel* number = namedLabel(QStringLiteral("lblNumber"), QString::number(report.Number), this);
    errorCaption->setFont(headingFont);
    number->setFont(headingFont);
    heading->addWidget(errorCaption);
    heading->addWidget(number);
    heading->addStretch();
    layout->addLayout(heading);

    QLabel* serious = valueLabel(QStringLiteral("lblSerious"), report.Serious, this);
    QPalette greyText = serious->palette();
    greyText.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    serious->setPalette(greyText);
    layout->addWidget(serious);

    auto* details = new QGroupBox(QStringLiteral("Details"), this);
    details->setObjectName(QStringLiteral("fraDetails"));
    auto* form = new QFormLayout(details);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    QLabel* type = namedLabel(QStringLiteral("lblType"), report.Type, details);
    type->setWordWrap(true);
    type->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    type->setFixedHeight(type->fontMetrics().lineSpacing() * 2);
    type->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    auto* command = new QLineEdit(report.Command, details);
    command->setObjectName(QStringLiteral("txtCommand"));
    command->setReadOnly(true);
    command->setFrame(false);
    command->setCursorPosition(0);
    makePlainBox(command);

    const auto addRow = [&](const QString& captionName, const QString& caption, QWidget* field) {
        QLabel* captionLabel = namedLabel(captionName, caption, details);
        if (field == type) {
            captionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            captionLabel->setFixedHeight(type->height());
        }
        form->addRow(captionLabel, field);
    };
    addRow(QStringLiteral("lblVersionCaption"), QStringLiteral("Version :"),
           valueLabel(QStringLiteral("lblVersion"), m_versionText, details));
    addRow(QStringLiteral("lblDateCaption"), QStringLiteral("Date :"),
           valueLabel(QStringLiteral("lblDate"), m_dateText, details));
    addRow(QStringLiteral("lblTypeCaption"), QStringLiteral("Type :"), type);
    addRow(QStringLiteral("lblModuleCaption"), QStringLiteral("Module :"),
           valueLabel(QStringLiteral("lblModule"), report.Module, details));
    addRow(QStringLiteral("lblLocationCaption"), QStringLiteral("Location :"),
           valueLabel(QStringLiteral("lblLocation"), report.Location, details));
    addRow(QStringLiteral("lblCommandCaption"), QStringLiteral("Command :"), command);
    layout->addWidget(details);

    auto* notesFrame = new QGroupBox(QStringLiteral("Notes"), this);
    notesFrame->setObjectName(QStringLiteral("fraNotes"));
    auto* notesLayout = new QVBoxLayout(notesFrame);
    auto* notes = new QPlainTextEdit(report.Notes, notesFrame);
    notes->setObjectName(QStringLiteral("txtNotes"));
    notes->setReadOnly(true);
    notes->setFrameShape(QFrame::NoFrame);
    notes->setFixedHeight(notes->fontMetrics().lineSpacing() * 4 + 2 * notes->document()->documentMargin());
    makePlainBox(notes);
    notesLayout->addWidget(notes);
    layout->addWidget(notesFrame);

    auto* buttons = new QHBoxLayout;
    auto* help = new QPushButton(programFacts().helpIdMode ? QStringLiteral("&Help %1").arg(kHelpPage)
                                                      : QStringLiteral("&Help"),
                                 this);
    help->setObjectName(QStringLiteral("cmdHelp"));
    auto* copy = new QPushButton(QStringLiteral("Copy &To Clipboard"), this);
    copy->setObjectName(QStringLiteral("cmdCopy"));
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setDefault(true);
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(copy);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(help, &QPushButton::clicked, this, &FaultDialog::cmdHelp_Click);
    connect(copy, &QPushButton::clicked, this, &FaultDialog::cmdCopy_Click);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    layout->activate();
    // Wider with a larger font: the value labels give way rather than push.
    const int width = std::max({kDialogWidth, fontMetrics().averageCharWidth() * 64, layout->totalMinimumSize().width()});
    const int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                                   : layout->totalSizeHint().height();
    setFixedSize(width, height);
    setSizeGripEnabled(false);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QString FaultDialog::generalDateText(const QDateTime& when)
{
    const QLocale locale = QLocale::system();
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + locale.toString(when.time(), QLocale::LongFormat);
}

void FaultDialog::keyPressEvent(QKeyEvent* event)
{
    // Only Close and the title-bar box end the dialog; Escape does nothing.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FaultDialog::cmdHelp_Click()
{
    openHelpContext(kHelpPage);
}

void FaultDialog::cmdCopy_Click()
{
    // The record as it is now; version and date as shown since loading.
    QGuiApplication::clipboard()->setText(faultReportText(FaultReport(), m_versionText, m_dateText));
    DialogSeam::message(QStringLiteral("Error details now in clipboard"), MsgButtons::Ok, MsgIcon::None, QString(),
                        this);
}

} // namespace tw
