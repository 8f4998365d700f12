#include "frmColourPicker.h"

#include "PickerState.h"

#include "components/common/BuilderCalls.h"
#include "components/common/BuilderColour.h"
#include "components/common/ColourPanel.h"
#include "model/TagDatabase.h"
#include "platform/DialogFrame.h"
#include "platform/DialogSeam.h"
#include "platform/Settings.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int kTwips = 15;
const QString kSection = QStringLiteral("Colors");

// A stored user colour; anything but a plain colour value reads as white.
qint32 storedColour(int i)
{
    bool ok = false;
    const qlonglong value =
        tw::Settings::get(frmColourPicker::settingsApp(), kSection, QString::number(i)).trimmed().toLongLong(&ok);
    return ok && value >= 0 && value <= 0xFFFFFF ? qint32(value) : 0xFFFFFF;
}

} // namespace

frmColourPicker::frmColourPicker()
{
    setObjectName(QStringLiteral("frmColourPicker"));
    setWindowTitle(QStringLiteral("Colour Picker"));
    setWindowFlags(tw::dialogFrameFlags(tw::DialogBorder::Fixed));
    auto* layout = new QVBoxLayout(this);
    m_panel = new tw::ColourPanel(this);
    m_panel->onChosen = [this] { accept(); };
    layout->addWidget(m_panel);
    auto* buttons = new QHBoxLayout;
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("cmdHelp"));
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("OK"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("Command1"));
    for (QPushButton* b : {help, ok, cancel})
        b->setAutoDefault(false);
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(help, &QPushButton::clicked, this, [this] { showHelp(); });
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    load();
}

void frmColourPicker::load()
{
    const PickerState& state = pickerState();
    std::array<qint32, 10> user{};
    for (int i = 0; i < 10; ++i)
        user[size_t(i)] = storedColour(i);
    m_panel->setUserColours(user);
    m_panel->vsIndexTab1->setCurrentIndex(0);
    if (state.myColour != -1) {
        m_panel->setPreviewColour(state.myColour);
        m_panel->setOldColour(state.myColour);
        const tw::colour::Rgb rgb = tw::colour::vbColourToRgb(state.myColour);
        m_panel->setComponents(rgb.red, rgb.green, rgb.blue);
    }
    // Without the database (or its colour table) the picker works without the list.
    tw::TagDatabase db;
    if (db.open(state.appPath + QStringLiteral("tarnsrc.db"))) {
        std::vector<tw::ColourPanel::NamedColour> named;
        for (const tw::ColorRecord& r : db.colors())
            named.push_back({r.name, r.code});
        m_panel->setNamedColours(named);
    }
    m_panel->refreshColour();
    // A typed colour value replaces the shown one; the tabs are a click away.
    m_panel->Text4->setFocus();
    m_panel->Text4->selectAll();
}

int frmColourPicker::run()
{
    adjustSize();
    setFixedSize(QSize(6690 / kTwips, 5460 / kTwips).expandedTo(minimumSizeHint()));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), frameGeometry().size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    return tw::DialogSeam::exec(this);
}

void frmColourPicker::accept()
{
    PickerState& state = pickerState();
    state.returnType = 3;
    const std::array<qint32, 10> user = m_panel->userColours();
    for (int i = 0; i < 10; ++i)
        tw::Settings::set(settingsApp(), kSection, QString::number(i), QString::number(user[size_t(i)]));
    state.myColour = m_panel->previewColour();
    QDialog::accept();
}

void frmColourPicker::reject()
{
    pickerState().returnType = 0;
    QDialog::reject();
}

void frmColourPicker::closeEvent(QCloseEvent* event)
{
    // The close box is a Cancel: the last use's result must not come back.
    pickerState().returnType = 0;
    QDialog::closeEvent(event);
}

void frmColourPicker::keyPressEvent(QKeyEvent* event)
{
    // Neither Escape nor Enter closes the picker.
    if (event->matches(QKeySequence::Cancel) || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmColourPicker::showHelp()
{
    tw::builder::showHelpFile(pickerState().appPath + QStringLiteral("help/160.htm"), this);
}
