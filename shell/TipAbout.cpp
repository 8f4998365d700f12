/*
 * Provides the tip-of-the-day and about dialogs. readTipLines splits a decoded tip file into
 * lines; TipDialog loads them at construction and shows a random one. Next Tip picks another, and
 * the dialog's check box writes the start-up setting straight to the settings store. AboutDialog
 * shows product facts, two link labels whose addresses are read from settings when clicked, and a
 * small panel scrolled by its own bar. A button starts the first installed system-information
 * program. showTipOfTheDay and showAboutBox build each dialog on the main window and run it
 * modally through DialogSeam.
 */
#include "shell/TipAbout.h"

#include "editor/ActiveDocument.h"
#include "platform/CentreOnOwner.h"
#include "platform/DesignedSize.h"
#include "platform/DialogFrame.h"
#include "platform/DialogSeam.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"
#include "platform/TextCodec.h"
#include "model/ProgramFacts.h"
#include "model/Options.h"
#include "shell/HelpAccess.h"
#include "shell/MainWindow.h"
#include "platform/PathUtils.h"
#include "platform/RegularFile.h"
#include "platform/StartProgram.h"
#include "shell/Startup.h"

#include <QCheckBox>

#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyle>
#include <QEvent>
#include <QVBoxLayout>

namespace tw {

namespace {
constexpr int kTipHelpPage = 165;
constexpr int kAboutHelpPage = 110;
constexpr int kTipTwipsPerPixel = 15;
// The upper bound, 4 MiB, handed to RegularFile::read for the tip file.
constexpr qint64 kMaxTipFileBytes = 4 * 1024 * 1024;

// In help-id mode the button caption carries the page number, e.g. "&Help 165".
QString helpCaption(int page)
{
    return programFacts().helpIdMode ? QStringLiteral("&Help %1").arg(page) : QStringLiteral("&Help");
}

} // namespace

// Any of CR, LF or CRLF ends a line, with the pair counting once. Empty lines stay as empty
// entries, and a last line without a break is kept only if it has characters. So "a\r\nb" gives
// "a","b"; "a\n" gives only "a"; and "a\n\nb" gives "a","","b".
QStringList readTipLines(const QByteArray& bytes)
{
    QStringList lines;
    const QString text = TextCodec::decode(bytes).text;
    QString line;
    bool open = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // Skips the LF of a CRLF so that it does not end a second, empty line.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            lines.append(line);
            line.clear();
            open = false;
            continue;
        }
        line += c;
        open = true;
    }
    if (open)
        lines.append(line);
    return lines;
}

// ---- tip of the day ----------------------------------------------------

TipDialog::TipDialog(QWidget* owner)
    : QDialog(owner, dialogFrameFlags(DialogBorder::Fixed))
{
    setObjectName(QStringLiteral("frmTip"));
    setWindowTitle(QStringLiteral("Tip of the Day"));
    setModal(true);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("picTipPanel"));
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    // The panel takes the tooltip colours of the current palette.
    pal.setColor(QPalette::Window, pal.color(QPalette::ToolTipBase));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::ToolTipText));
    panel->setPalette(pal);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* picture = new QLabel(panel);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    picture->setAlignment(Qt::AlignTop);
    auto* heading = new QLabel(QStringLiteral("Did you know..."), panel);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    heading->setFont(bold);
    m_tipText = new QLabel(panel);
    m_tipText->setObjectName(QStringLiteral("lblTipText"));
    m_tipText->setWordWrap(true);
    m_tipText->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Plain text, so tip lines are shown as typed even when they hold markup.
    m_tipText->setTextFormat(Qt::PlainText);
    auto* panelText = new QVBoxLayout;
    panelText->addWidget(heading);
    panelText->addWidget(m_tipText, 1);
    auto* panelLayout = new QHBoxLayout(panel);
    panelLayout->addWidget(picture);
    panelLayout->addLayout(panelText, 1);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdNextTip = new QPushButton(QStringLiteral("&Next Tip"), this);
    cmdNextTip->setObjectName(QStringLiteral("cmdNextTip"));
    cmdNextTip->setAutoDefault(false);
    cmdHelp = new QPushButton(helpCaption(kTipHelpPage), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdHelp->setAutoDefault(false);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdNextTip);
    buttons->addWidget(cmdHelp);
    buttons->addStretch(1);

    chkLoadTipsAtStartup = new QCheckBox(QStringLiteral("&Show Tips at Startup"), this);
    chkLoadTipsAtStartup->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));
    // Checked only when showTips is exactly 1.
    chkLoadTipsAtStartup->setChecked(optionsStore().options().showTips == 1);

    auto* top = new QHBoxLayout;
    top->addWidget(panel, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(chkLoadTipsAtStartup);
    fixDesignedSize(this, 460 * 15, 260 * 15);

    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdNextTip, &QPushButton::clicked, this, &TipDialog::showRandomTip);
    connect(cmdHelp, &QPushButton::clicked, this, [] { openHelpContext(kTipHelpPage); });
    // Stored at once; the running program keeps its own value, and the
    // options dialog writes the same key.
    connect(chkLoadTipsAtStartup, &QCheckBox::clicked, this, [](bool checked) {
        // QCheckBox::clicked fires on user clicks only, not on the setChecked above, so opening
        // the dialog writes nothing.
        Settings::set(keys::appMain, keys::secOptions, keys::showTips,
                      checked ? QStringLiteral("1") : QStringLiteral("0"));
    });

    // appPath is joined directly to the file name, so it has to end in a separator.
    const QString fileName = programFacts().appPath + QStringLiteral("TARN.TIP");
    // On a missing or unreadable file, m_tips stays empty and the fallback text is shown; the
    // height loop below then has nothing to measure.
    if (!LoadTips(fileName))
        m_tipText->setText(QStringLiteral("That the ") + QStringLiteral("TARN.TIP") +
                           QStringLiteral(" file was not found? "));

    // Room for the longest tip, so that "Next Tip" never clips one.
    layout->activate();
    // Activating the layout first gives m_tipText its laid-out width, to which each tip is
    // word-wrapped. The dialog then grows by the difference between the tallest tip and the label:
    // a tip 120 high against a label 80 high adds 40 pixels.
    const QFontMetrics metrics(m_tipText->font());
    int tallest = 0;
    for (const QString& tip : std::as_const(m_tips))
        tallest = std::max(tallest, metrics.boundingRect(QRect(0, 0, m_tipText->width(), 0),
                                                         Qt::TextWordWrap, tip).height());
    if (tallest > m_tipText->height())
        setFixedSize(width(), height() + tallest - m_tipText->height());
}

// Appends to the list rather than replacing it, then shows a random tip. Answers false only when
// RegularFile::read gives no bytes.
bool TipDialog::LoadTips(const QString& fileName)
{
    const std::optional<QByteArray> bytes = RegularFile::read(fileName, kMaxTipFileBytes);
    if (!bytes)
        return false;
    m_tips += readTipLines(*bytes);
    showRandomTip();
    return true;
}

void TipDialog::DisplayCurrentTip()
{
    // m_currentTip is 1-based; with an out-of-range index or an empty list, the label is left
    // unchanged.
    if (!m_tips.isEmpty() && m_currentTip >= 1 && m_currentTip <= m_tips.size())
        m_tipText->setText(m_tips.at(m_currentTip - 1));
}

void TipDialog::showRandomTip()
{
    // generateDouble lies in [0, 1), so the result runs from 1 to the tip count. With 10 tips,
    // 0.95 gives 10.5, which is cut to 10. With no tips the result is 1 and nothing shows.
    m_currentTip = int(QRandomGenerator::global()->generateDouble() * m_tips.size() + 1);
    DisplayCurrentTip();
}

QString TipDialog::tipText() const
{
    return m_tipText->text();
}

void showTipOfTheDay()
{
    // shellMainWindow is null before start and after exit; the dialog then has no owner.
    TipDialog dialog(shellMainWindow());
    // At start the main window may get its frame and place only after the
    // tip is up: the tip follows it.
    keepCentredOnOwner(&dialog);
    DialogSeam::exec(&dialog);
}

// ---- about box -----------------------------------------------------------

QStringList& systemInfoPrograms()
{
    // Tried in this order. The list is a function-local static, returned by non-const reference so
    // callers can change it.
    static QStringList programs{QStringLiteral("hardinfo2"), QStringLiteral("hardinfo"),
                                QStringLiteral("kinfocenter"), QStringLiteral("gnome-system-monitor"),
                                QStringLiteral("xfce4-taskmanager")};
    return programs;
}

AboutDialog::AboutDialog(QWidget* owner, int runTimes)
    : QDialog(owner, dialogFrameFlags(DialogBorder::Fixed))
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About ") + programFacts().productTitle);
    setModal(true);

    auto* title = new QLabel(programFacts().productTitle, this);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.6);
    title->setFont(big);
    lblVersion = new QLabel(programFacts().versionText, this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));

    // Each link keeps its settings key in the "linkKey" property. The address itself is read only
    // on a click, so a changed setting takes effect without rebuilding the dialog.
    auto makeLink = [this](const QString& name, const QString& caption, QLatin1StringView key) {
        auto* label = new QLabel(caption, this);
        label->setObjectName(name);
        QFont f = label->font();
        f.setUnderline(true);
        label->setFont(f);
        // Blue, a light one on a dark window.
        QPalette pal = label->palette();
        // A window lightness under 128 counts as dark.
        const bool dark = pal.color(QPalette::Window).lightness() < 128;
        pal.setColor(QPalette::WindowText, dark ? QColor(0x74, 0xad, 0xf2) : QColor(Qt::blue));
        label->setPalette(pal);
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
        label->setProperty("linkKey", QString(key));
        return label;
    };
    lblLink1 = makeLink(QStringLiteral("lblLink1"), QStringLiteral("Tarnwick on the web"), keys::makerSite1);
    lblLink2 = makeLink(QStringLiteral("lblLink2"), QStringLiteral("More from the makers"), keys::makerSite2);

    auto* legal = new QLabel(QStringLiteral("This program is provided as it is, without warranty of any kind. "
                                            "Use it at your own risk."), this);
    legal->setObjectName(QStringLiteral("lblDisclaimer"));
    legal->setWordWrap(true);

    // The scrolling panel: an inner panel moved inside its frame by the bar.
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("picFrame"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* inner = new QWidget(frame);
    inner->setObjectName(QStringLiteral("picInner"));
    auto* innerLayout = new QVBoxLayout(inner);
    innerLayout->setContentsMargins(4, 2, 4, 2);
    auto* runLine = new QHBoxLayout;
    runLine->addWidget(new QLabel(QStringLiteral("Run Times"), inner));
    // The count is shown after a leading blank.
    lblRunTimes = new QLabel(QStringLiteral(" ") + QString::number(runTimes), inner);
    lblRunTimes->setObjectName(QStringLiteral("lblRunTimes"));
    runLine->addWidget(lblRunTimes);
    runLine->addStretch(1);
    innerLayout->addLayout(runLine);
    innerLayout->addWidget(new QLabel(QStringLiteral("Written with Qt and QScintilla."), inner));
    innerLayout->addWidget(new QLabel(QStringLiteral("Thank you for using ") + programFacts().productTitle + QLatin1Char('.'), inner));
    // The frame shows the whole panel while it fits the box; the bar
    // scrolls only what does not.
    inner->adjustSize();
    // The frame shows at most eight text lines plus a 1-pixel border on each side; a shorter panel
    // is shown whole.
    frame->setFixedSize(inner->width() + 2, std::min(inner->height(), 8 * inner->fontMetrics().lineSpacing()) + 2);
    inner->move(1, 1);

    vsbScroll = new QScrollBar(Qt::Vertical, this);
    vsbScroll->setObjectName(QStringLiteral("vsbScroll"));
    vsbScroll->setFixedHeight(frame->height());
    // The range is how much of the panel is hidden. With an inner height of 150 and a line spacing
    // of 16, the frame is 130 high, so the range is 150 + 2 − 130 = 22.
    const int range = inner->height() + 2 - frame->height();
    vsbScroll->setRange(0, qMax(0, range));
    // Integer division gives steps of 6 and 13 pixels; qMax keeps each at least 1.
    vsbScroll->setSingleStep(qMax(1, 90 / kTipTwipsPerPixel));
    vsbScroll->setPageStep(qMax(1, 200 / kTipTwipsPerPixel));
    // With nothing hidden, the bar is disabled but still shown.
    vsbScroll->setEnabled(range > 0);
    // The panel moves up by the bar's value and keeps its 1-pixel inset at value 0.
    connect(vsbScroll, &QScrollBar::valueChanged, inner, [inner](int value) { inner->move(1, 1 - value); });

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo->setAutoDefault(false);
    cmdHelp = new QPushButton(helpCaption(kAboutHelpPage), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdHelp->setAutoDefault(false);

    auto* scrollRow = new QHBoxLayout;
    scrollRow->addWidget(frame);
    scrollRow->addWidget(vsbScroll);
    scrollRow->addStretch(1);
    auto* text = new QVBoxLayout;
    text->addWidget(title);
    text->addWidget(lblVersion);
    text->addWidget(lblLink1);
    text->addWidget(lblLink2);
    text->addLayout(scrollRow);
    text->addStretch(1);
    text->addWidget(legal);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    buttons->addWidget(cmdHelp);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(text, 1);
    layout->addLayout(buttons);
    fixDesignedSize(this, 6420, 4200);

    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &AboutDialog::StartSysInfo);
    connect(cmdHelp, &QPushButton::clicked, this, [] { openHelpContext(kAboutHelpPage); });
}

bool AboutDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Release, not press, opens the link. The event is consumed, so the label sees nothing of it.
    if (event->type() == QEvent::MouseButtonRelease && (watched == lblLink1 || watched == lblLink2)) {
        const QString key = watched->property("linkKey").toString();
        openLink(Settings::get(keys::appMain, keys::secWebLinks, key));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void AboutDialog::openLink(const QString& address)
{
    // A blank or all-space address is reported through showStatus instead of opening anything;
    // otherwise the trimmed address goes to shellOpen.
    if (address.trimmed().isEmpty()) {
        showStatus(QStringLiteral("No web address is set for this link"), StatusKind::Plain);
        return;
    }
    shellOpen(address.trimmed());
}

void AboutDialog::StartSysInfo()
{
    // Only the first program found on the PATH is started. If that start fails, the loop stops
    // without trying the rest, and the same unavailable message follows as when none is found.
    for (const QString& name : systemInfoPrograms()) {
        const QString program = QStandardPaths::findExecutable(name);
        if (program.isEmpty())
            continue;
        if (startProgram(program, {}))
            return;
        break;
    }
    DialogSeam::message(QStringLiteral("System Information Is Unavailable At This Time"), MsgButtons::Ok,
                        MsgIcon::None, QString(), this);
}

void showAboutBox()
{
    // Works without a shell or main window; the run count then shows as 0.
    Shell* shell = Shell::instance();
    MainWindow* window = shell ? shell->mainWindow() : nullptr;
    AboutDialog dialog(window, window ? window->runTimes() : 0);
    DialogSeam::exec(&dialog);
}

} // namespace tw
