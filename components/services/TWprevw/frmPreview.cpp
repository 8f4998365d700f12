/*
 * Builds and runs the modal "HTML Previewer" dialog: a read-only QScintilla source view with its
 * own lexer above a browser view, both showing the same text. The constructor only lays out the
 * widgets and wires the signals. loadWindow must then be called before the dialog is run, to fill
 * both views. When the browser reports a finished load, the page title is taken from the source
 * text. The Help button opens page 180 from the help folder through the TWhelp component.
 */
#include "frmPreview.h"

#include "LexClass.h"

#include "components/common/browser/BrowserView.h"
#include "platform/Busy.h"
#include "platform/Components.h"
#include "platform/DesignedSize.h"
#include "platform/DialogFrame.h"
#include "platform/DialogSeam.h"

#include <Qsci/qsciscintilla.h>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {
// Places and sizes are designed in twips, 15 to a logical pixel.
int px(int twips) { return (twips + 7) / 15; }

// Colours are 0x00BBGGRR values.
QColor fromColourValue(unsigned value)
{
    // 0x800000 gives red 0, green 0, blue 0x80 (navy); 0x8000 gives green 0x80.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}
} // namespace

frmPreview::frmPreview(const QString& text, const QString& folder, QWidget* parent)
    : QDialog(parent)
    , m_text(text)
    , m_folder(folder)
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("HTML Previewer"));
    setWindowFlags(tw::dialogFrameFlags(tw::DialogBorder::Fixed));
    auto label = [this](const char* name, const QString& caption) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    QLabel* sourceLabel = label("Label1", QStringLiteral("&HTML Source"));

    m_source = new QsciScintilla(this);
    m_source->setObjectName(QStringLiteral("txtTextNew"));
    m_source->setUtf8(true);
    QFont courier(QStringLiteral("Courier New"), 10);
    courier.setStyleHint(QFont::TypeWriter);
    m_source->setFont(courier);
    sourceLabel->setBuddy(m_source);

    QLabel* browserLabel = label("Label2", QStringLiteral("&Web Browser Preview"));
    m_title = label("lblTitle", QString());
    m_title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A long page title must not widen the window.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    m_browser = new tw::BrowserView(this);
    m_browser->setObjectName(QStringLiteral("WebBrowser1"));
    // Without the engine the window's own load message says it.
    m_browser->setReportsMissingEngine(false);
    // No Refresh here: the window shows one text, kept as it was sent.
    m_browser->setDeadPageAdvice(QStringLiteral("Close this window and preview again to start it afresh."));
    browserLabel->setBuddy(m_browser);

    m_help = new QPushButton(QStringLiteral("&Help"), this);
    m_help->setObjectName(QStringLiteral("btnHELP"));
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton* b : {m_help, m_close}) {
        b->setAutoDefault(false);
        // px rounds to the nearest pixel: (1095 + 7) / 15 = 73 pixels.
        b->setMinimumWidth(px(1095));
    }

    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(browserLabel);
    titleRow->addWidget(m_title, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_help);
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    // Left, top, right and bottom margins work out to 4, 8, 4 and 4 pixels: (60+7)/15 = 4 and
    // (120+7)/15 = 8.
    layout->setContentsMargins(px(60), px(120), px(60), px(60));
    layout->addWidget(sourceLabel);
    // The stretch factors 2355 and 2115 share the spare height between the source and the browser
    // in that ratio, about 53 to 47.
    layout->addWidget(m_source, 2355);
    layout->addLayout(titleRow);
    layout->addWidget(m_browser, 2115);
    layout->addLayout(buttons);
    tw::fixDesignedSize(this, 7920, 5640);

    // The window is centred only after its size is fixed, so that rect() is final. With no primary
    // screen, it stays where Qt places it.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    connect(m_help, &QPushButton::clicked, this, &frmPreview::showHelp);
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    // The error message appears only if the very first load fails. m_bodyShown is set after every
    // finished load, so later failures stay silent. The title is refreshed each time.
    connect(m_browser, &tw::BrowserView::loadFinished, this, [this](bool ok) {
        if (!ok && !m_bodyShown)
            tw::DialogSeam::message(
                QStringLiteral("Error during preview load, Internet Explore 5+ needed for this feature"));
        m_bodyShown = true;
        showTitle();
    });
}

// The lexer is parented to m_source, so it is freed along with the view.
void frmPreview::loadWindow()
{
    // A lexer of its own for every window; it always colours.
    m_lexer = new LexClass(m_source);
    m_lexer->setDefaultFont(m_source->font());
    m_lexer->setFont(m_source->font());
    m_lexer->setColor(fromColourValue(0x800000), LexClass::Tag);           // navy
    m_lexer->setColor(fromColourValue(0x8000), LexClass::BangConstruct);   // green
    m_source->setLexer(m_lexer);

    m_help->setText(QStringLiteral("&Help"));

    // The whole text goes into the body of an empty page.
    m_browser->stop();
    // Any earlier load is stopped before the new body goes in.
    m_browser->setBodyHtml(m_text);

    // The text goes in first, and only then is the view made read-only. The caret is placed at the
    // very start.
    m_source->setText(m_text);
    m_source->setCursorPosition(0, 0);
    m_source->setReadOnly(true);
}

void frmPreview::keyPressEvent(QKeyEvent* event)
{
    // Closed by its Close button or title-bar box only.
    if (event->key() == Qt::Key_Escape) {
        // Escape is swallowed here, so QDialog never sees it and cannot reject the dialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Uses the first <TITLE> and the first </TITLE>, in any letter case. For example, in
// "<title>Hi</title>" start is 0, contentStart is 7 and end is 9, so the label shows "Hi".
void frmPreview::showTitle()
{
    const QString text = m_source->text();
    static const QString open = QStringLiteral("<TITLE>");
    static const QString close = QStringLiteral("</TITLE>");
    const qsizetype start = text.indexOf(open, 0, Qt::CaseInsensitive);
    const qsizetype end = text.indexOf(close, 0, Qt::CaseInsensitive);
    // Without both tags, the label keeps its earlier text.
    if (start < 0 || end < 0)
        return;
    const qsizetype contentStart = start + open.size();
    // An end before the start tag's end leaves the label as it is.
    if (end < contentStart)
        return;
    m_title->setText(text.mid(contentStart, end - contentStart));
    m_title->setToolTip(m_title->text());
}

void frmPreview::showHelp()
{
    std::unique_ptr<QObject> help;
    {
        // The busy state lasts only while the component is being created, not while the help is
        // shown.
        tw::BusyScope busy;
        help = tw::Components::create(QStringLiteral("TWhelp.clsHelp"));
    }
    if (!help) {
        tw::DialogSeam::message(QStringLiteral("Error can not open `TWhelp.DLL`"));
        return;
    }
    // m_folder needs a trailing "/" to form a path such as ".../help/180.htm". The help object is
    // destroyed when this function returns.
    tw::Components::call(help.get(), QStringLiteral("openHTMLHelp"), {m_folder + QStringLiteral("help/180.htm")});
}
