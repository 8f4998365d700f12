/*
 * Shows and stores the one browser setting, whether the preview asks to save first, kept under
 * BrowserSettings/AskSave as "1" or "0". The constructor builds the group box and buttons, then
 * load sets the check box and version label and disables Apply. A click on the box or its label
 * enables Apply, and apply writes the setting, flushes it and disables Apply again. OK runs apply
 * before accept, while Cancel and Escape close without storing.
 */
#include "tools/ConfigBrowsersDialog.h"

#include "editor/EditorHost.h"
#include "platform/BrowserEngine.h"
#include "platform/DesignedSize.h"
#include "platform/DialogFrame.h"
#include "platform/DialogSeam.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"
#include "tools/DialogButtons.h"
#include "tools/WindowsVersion.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace tw {

namespace {

constexpr int kBrowsersHelpPage = 320;
constexpr int kTwipsPerPixel = 15;

QLabel* label(const QString& text, const QString& name, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

double askSaveValue()
{
    // A missing key reads as "1", so asking is on until the user turns it off. For example, " 0 "
    // trims and parses to 0 and turns asking off, while "yes" fails to parse and counts as 1.
    const QString text = Settings::get(keys::appMain, keys::secBrowserSettings, keys::askSave, QStringLiteral("1"));
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : 1.0;
}

bool askSaveBeforePreview()
{
    // Only exactly 1 asks: a stored "2" parses to 2.0 and gives false.
    return askSaveValue() == 1.0;
}

QString browserEngineVersion()
{
    // Asking loads the engine's library, as showing a page would.
    const BrowserEngineApi* engine = BrowserEngine::api();
    const QString text = engine ? engine->engineVersion() : QString();
    return text.isEmpty() ? QStringLiteral("?") : text;
}

ConfigBrowsersDialog::ConfigBrowsersDialog(QWidget* parent)
    : QDialog(parent, dialogFrameFlags(DialogBorder::Fixed))
{
    setObjectName(QStringLiteral("frmConfigBrowsers"));
    setWindowTitle(QStringLiteral("Configure Browsers"));
    setModal(true);

    frmBrowserSettings = new QGroupBox(QStringLiteral("Browser Settings"), this);
    frmBrowserSettings->setObjectName(QStringLiteral("frmBrowserSettings"));
    lblInternetExplorerVersion =
        label(QStringLiteral("Internet Exlorer Version : "), QStringLiteral("lblInternetExplorerVersion"), frmBrowserSettings);
    lblInternetExplorerVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblIEVersion = label(QStringLiteral("?"), QStringLiteral("lblIEVersion"), frmBrowserSettings);
    lblAskSave = label(QStringLiteral("Ask Save Before Preview :"), QStringLiteral("lblAskSave"), frmBrowserSettings);
    lblAskSave->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblAskSave->setCursor(Qt::PointingHandCursor);
    // With this filter, a click on the label toggles the check box, as eventFilter below shows.
    lblAskSave->installEventFilter(this);
    chkAskSave = new QCheckBox(frmBrowserSettings);
    chkAskSave->setObjectName(QStringLiteral("chkAskSave"));

    auto* grid = new QGridLayout(frmBrowserSettings);
    grid->addWidget(lblInternetExplorerVersion, 0, 0);
    grid->addWidget(lblIEVersion, 0, 1);
    grid->addWidget(lblAskSave, 1, 0);
    grid->addWidget(chkAskSave, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    // No button takes Enter: the dialog names no default button.
    cmdHelp = helpButton(kBrowsersHelpPage, QStringLiteral("cmdHelp"), this);
    cmdOK = dialogButton(QStringLiteral("&OK"), QStringLiteral("cmdOK"), this);
    cmdCancel = dialogButton(QStringLiteral("&Cancel"), QStringLiteral("cmdCancel"), this);
    cmdApply = dialogButton(QStringLiteral("&Apply"), QStringLiteral("cmdApply"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frmBrowserSettings, 1);
    layout->addLayout(buttonRow(cmdHelp, {cmdOK, cmdCancel, cmdApply}));

    // Escape rejects (QDialog's own handling): Cancel answers it.
    connect(chkAskSave, &QCheckBox::clicked, this, [this] { cmdApply->setEnabled(true); });
    connect(cmdApply, &QPushButton::clicked, this, &ConfigBrowsersDialog::apply);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // apply runs first so the setting is stored before the dialog closes; Cancel stores
        // nothing, though an earlier Apply stays stored.
        apply();
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [] { editorHost().openHelpContext(kBrowsersHelpPage); });

    load();
}

void ConfigBrowsersDialog::load()
{
    chkAskSave->setChecked(askSaveBeforePreview());
    lblIEVersion->setText(WindowsVersion().IEVersionStr());
    fixDesignedSize(this, 6255, 3690);
    // This runs last, so the dialog opens with nothing to apply; setChecked above emits no clicked
    // signal, so it never enables Apply itself.
    cmdApply->setEnabled(false);
}

void ConfigBrowsersDialog::apply()
{
    Settings::set(keys::appMain, keys::secBrowserSettings, keys::askSave,
                  chkAskSave->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    Settings::flush();
    cmdApply->setEnabled(false);
    cmdOK->setFocus();
}

bool ConfigBrowsersDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblAskSave && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // setChecked emits no clicked signal, so Apply has to be enabled here by hand; returning
        // true consumes the release.
        chkAskSave->setChecked(!chkAskSave->isChecked());
        cmdApply->setEnabled(true);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void showConfigBrowsers(QWidget* owner)
{
    ConfigBrowsersDialog dialog(owner);
    // The result is not read, because OK and Apply have already stored the setting.
    DialogSeam::exec(&dialog);
}

} // namespace tw
