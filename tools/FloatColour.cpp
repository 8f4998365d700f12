#include "tools/FloatColour.h"

#include "components/common/BuilderColour.h"
#include "components/common/ColourPanel.h"
#include "editor/ActiveDocument.h"
#include "editor/EditorHost.h"
#include "model/ProgramFacts.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"
#include "tools/DialogButtons.h"
#include "tools/FormLoadSteps.h"
#include "tools/ToolboxStrip.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tw {

namespace {

constexpr int kTwips = 15;
constexpr int kHelpPage = 140;

QPointer<frmFloatColour>& loadedTab()
{
    static QPointer<frmFloatColour> tab;
    return tab;
}

// The reload the program runs after every use of the picker; a type of its
// own so that the tab knows whether the hook is still its own.
struct ReloadLoadedTab {
    void operator()(const UserColours& colours) const
    {
        if (frmFloatColour* tab = loadedTab())
            tab->setUserColours(colours);
    }
};

} // namespace

frmFloatColour::frmFloatColour(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmFloatColour"));
    setWindowTitle(QStringLiteral("TARN Toolbox"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_panel = new ColourPanel(this, ColourPanel::Style::Tab);
    layout->addWidget(m_panel, 1);

    Command10 = new QPushButton(QStringLiteral("&More Colours"), m_panel);
    Command10->setObjectName(QStringLiteral("Command10"));
    Command11 = new QPushButton(QStringLiteral("&Constants"), m_panel);
    Command11->setObjectName(QStringLiteral("Command11"));
    // Same order as designed: Add to Custom, Constants, More Colours.
    for (QPushButton* b : {Command11, Command10}) {
        b->setAutoDefault(false);
        m_panel->commandColumn()->addWidget(b);
    }

    const ToolboxStrip strip = makeToolboxStrip(this, QStringLiteral("Picture9"), QStringLiteral("Command4"),
                                                QStringLiteral("cmdHelp3"));
    Command4 = strip.toDoc;
    cmdHelp3 = strip.help;
    layout->addWidget(strip.strip);

    m_panel->onChosen = [this] { toDoc(); };
    connect(Command4, &QPushButton::clicked, this, [this] { toDoc(); });
    // The panel shifts the swatches first (its own connection came first).
    connect(m_panel->Command2, &QPushButton::clicked, this, [this] { storeUserColours(); });
    connect(Command10, &QPushButton::clicked, this, [this] { moreColours(); });
    connect(cmdHelp3, &QPushButton::clicked, this, [] { editorHost().showHelpContext(kHelpPage); });

    load();
    loadedTab() = this;
    userColourSwatches() = ReloadLoadedTab{};
}

frmFloatColour::~frmFloatColour()
{
    if (loadedTab() == this) {
        loadedTab() = nullptr;
        if (userColourSwatches().target<ReloadLoadedTab>())
            userColourSwatches() = nullptr;
    }
}

frmFloatColour* frmFloatColour::loaded()
{
    return loadedTab();
}

void frmFloatColour::load()
{
    FormLoadSteps steps;
    steps.step(QStringLiteral("1:Help Mode"));
    cmdHelp3->setText(helpCaption(kHelpPage));

    steps.step(QStringLiteral("7:Center"));
    resize(3945 / kTwips, 4830 / kTwips);

    steps.step(QStringLiteral("8:Create Workspace"));
    steps.step(QStringLiteral("9:Open Database"));
    if (!m_db.open(programFacts().appPath + QStringLiteral("tarnsrc.db")))
        steps.fail(kErrFileNotFound, m_db.errorString());

    steps.step(QStringLiteral("11:Open Recordset 2"));
    std::optional<std::vector<ColorRecord>> rows;
    if (!m_db.isOpen()) {
        steps.fail(kErrObjectNotSet, QString::fromLatin1(kErrObjectNotSetText));
    } else {
        rows = m_db.colors();
        if (!m_db.errorString().isEmpty()) {
            steps.fail(kErrTableNotFound, m_db.errorString());
            rows.reset();
        } else if (rows->empty()) {
            steps.fail(kErrNoCurrentRecord, QString::fromLatin1(kErrNoCurrentRecordText));
        }
    }

    steps.step(QStringLiteral("12:Set Columns"));
    steps.step(QStringLiteral("13:Add Items"));
    if (rows) {
        std::vector<ColourPanel::NamedColour> named;
        named.reserve(rows->size());
        for (const ColorRecord& r : *rows)
            named.push_back({r.name, r.code});
        m_panel->setNamedColours(named);
    }
    m_panel->refreshColour();
    setUserColours(loadUserColours());
}

UserColours frmFloatColour::userColours() const
{
    const std::array<qint32, 10> shown = m_panel->userColours();
    UserColours colours{};
    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = Colour(shown[i]);
    return colours;
}

void frmFloatColour::setUserColours(const UserColours& colours)
{
    std::array<qint32, 10> shown{};
    for (size_t i = 0; i < shown.size(); ++i)
        shown[i] = qint32(colours[i]);
    m_panel->setUserColours(shown);
}

void frmFloatColour::toDoc()
{
    // The hex boxes as they stand, typed letter case included.
    insertHTML(QLatin1Char('#') + m_panel->Text2[0]->text() + m_panel->Text2[1]->text() + m_panel->Text2[2]->text());
}

void frmFloatColour::storeUserColours()
{
    const UserColours colours = userColours();
    for (int i = 0; i < kUserColourCount; ++i)
        Settings::set(programFacts().strREGENTRY, keys::secColors, keys::userColourKey(i),
                      QString::number(colours[size_t(i)]));
}

void frmFloatColour::moreColours()
{
    const std::optional<Colour> chosen = pickColour(Colour(m_panel->previewColour()));
    if (!chosen)
        return;
    m_panel->Text4->setText(QString::number(qint32(*chosen)));
    m_panel->colourValueRule();
}

QWidget* makeFloatColour(QWidget* parent)
{
    return new frmFloatColour(parent);
}

UserColours userColoursAsTheyStand()
{
    const frmFloatColour* tab = frmFloatColour::loaded();
    return tab ? tab->userColours() : loadUserColours();
}

} // namespace tw
