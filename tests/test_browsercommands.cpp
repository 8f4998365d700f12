// The browser commands of the real main window: the web links, the external
// preview in the desktop's browser (a recording script stands in for the
// browser, found through test mimeapps.list files), the browser settings
// dialog, the internal browser's temporary copy, and the tool windows that
// are reported as not built yet.
#include "tests/support/TestEnv.h"
#include "tests/support/ShellRun.h"
#include "tests/support/FileChoice.h"

#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "platform/AppPaths.h"
#include "platform/DialogSeam.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"
#include "shell/BrowserCommands.h"
#include "shell/CommandDispatcher.h"
#include "shell/CommandTable.h"
#include "shell/DocumentFiles.h"
#include "shell/EditVerb.h"
#include "shell/HelpAccess.h"
#include "shell/MainWindow.h"
#include "platform/PathUtils.h"
#include "shell/PreviewTab.h"
#include "shell/Startup.h"
#include "shell/ToolDialogs.h"
#include "tools/ConfigBrowsersDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace tw;
using tw::test::bytesOf;
using tw::test::writeBytes;

namespace {

QList<SeamEvent> messages()
{
    QList<SeamEvent> found;
    for (const SeamEvent& e : DialogSeam::events())
        if (e.kind == SeamEvent::Message)
            found.append(e);
    return found;
}

QStringList messageTexts()
{
    QStringList texts;
    for (const SeamEvent& e : messages())
        texts.append(e.text);
    return texts;
}

template <typename T>
T* control(QObject* parent, const char* name)
{
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// The custom-snippet tab as far as the snippet editor's command uses it.
class FakeCustomTab : public QWidget {
    Q_OBJECT
public:
    explicit FakeCustomTab(QWidget* parent) : QWidget(parent)
    {
        auto* combo = new QComboBox(this);
        combo->setObjectName(QStringLiteral("comCustCat"));
        combo->addItems({"a", "b", "c"});
        combo->setCurrentIndex(2);
    }
    Q_INVOKABLE void CustomRefresh(int myCurrID) { refreshed.append(myCurrID); }
    QList<int> refreshed;
};

enum class AskSave { Missing, One, Zero, Text, Two };

} // namespace
Q_DECLARE_METATYPE(AskSave)

class TestBrowserCommands : public QObject {
    Q_OBJECT
    test::TestEnv env;
    test::ShellFixture shell;
    QList<QUrl> opened;
    int refocusCount = 0;

    QString browserRecord() const { return env.root() + "browser-args.txt"; }
    QString ownRecord() const { return env.root() + "own-args.txt"; }

    // A script that writes its arguments, one a line, into record.
    QString recordingScript(const QString& name, const QString& record) const
    {
        const QString path = env.root() + "bin/" + name;
        writeBytes(path, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"" + QFile::encodeName(record)
                             + ".part\"; done\nmv \"" + QFile::encodeName(record) + ".part\" \""
                             + QFile::encodeName(record) + "\"\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    // The fake browser as the desktop's default for HTML, behind `before`.
    void installBrowser(const QString& before = QString())
    {
        const QString script = recordingScript("fake browser", browserRecord());
        writeBytes(env.root() + "data/applications/fakebrowser.desktop",
                   "[Desktop Entry]\nType=Application\nName=Fake\nExec=\"" + QFile::encodeName(script)
                       + "\" --new-window %u\n");
        const QString ids = (before.isEmpty() ? QString() : before + ";") + "fakebrowser.desktop;";
        writeBytes(env.root() + "config/mimeapps.list", "[Default Applications]\ntext/html=" + ids.toUtf8() + "\n");
    }

    QStringList recordedArgs(const QString& record)
    {
        if (!QTest::qWaitFor([&] { return QFile::exists(record); }, 10000))
            return {"<not started>"};
        const QString text = QString::fromUtf8(bytesOf(record));
        QFile::remove(record);
        return text.split('\n', Qt::SkipEmptyParts);
    }

    QString status() const { return shell->mainWindow()->statusText().trimmed(); }

    DocumentWindow* openSaved(const QString& name, const QByteArray& bytes)
    {
        const QString path = env.root() + "site/" + name;
        writeBytes(path, bytes);
        if (!openFileByPath(path))
            return nullptr;
        return activeDocument();
    }

    void type(DocumentWindow* w, const QString& text)
    {
        w->txtTextNew->setTextClearingUndo(text);
        w->dirty = true;
    }

    void setAskSave(AskSave value)
    {
        const QString app = keys::appMain;
        switch (value) {
        case AskSave::Missing: Settings::remove(app, keys::secBrowserSettings, keys::askSave); break;
        case AskSave::One: Settings::set(app, keys::secBrowserSettings, keys::askSave, QStringLiteral("1")); break;
        case AskSave::Zero: Settings::set(app, keys::secBrowserSettings, keys::askSave, QStringLiteral("0")); break;
        case AskSave::Text: Settings::set(app, keys::secBrowserSettings, keys::askSave, QStringLiteral("yes")); break;
        case AskSave::Two: Settings::set(app, keys::secBrowserSettings, keys::askSave, QStringLiteral("2")); break;
        }
    }

    static QString question(const QString& path)
    {
        return "Document '" + path + "' Not Saved!\r\n\r\nSave Document Before External Preview ?";
    }

private slots:
    void initTestCase()
    {
        // Only the test's own desktop folders count.
        QDir().mkpath(env.root() + "etc");
        QDir().mkpath(env.root() + "share");
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(env.root() + "etc"));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(env.root() + "share"));
        qunsetenv("XDG_CURRENT_DESKTOP");
    }

    void init()
    {
        documentHooks() = DocumentHooks{};
        QVERIFY(shell.start());
        refocusCount = 0;
        shell->dispatcher()->refocusEditor = [this] { ++refocusCount; };
        opened.clear();
        setUrlOpener([this](const QUrl& url) { opened.append(url); });
        clearUnavailableCommands();
        DialogSeam::clearEvents();
    }

    void cleanup()
    {
        shell.end();
        setUrlOpener({});
        toolWindowFactory() = nullptr;
        registerToolDialog("frmBrowser", {});
        registerToolDialog("frmModifyCustom", {});
        Settings::removeSection(keys::appMain, keys::secWebLinks);
        Settings::removeSection(keys::appMain, keys::secBrowserSettings);
        QFile::remove(env.root() + "config/mimeapps.list");
        QFile::remove(editVerbFile());
        QDir(env.root() + "site").removeRecursively();
        QDir(AppPaths::userDataPath()).removeRecursively();
        QCOMPARE(DialogSeam::pendingAnswers(), 0);
    }

    // ---- web links ----

    void webLinks_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("maker");
        QTest::addColumn<QString>("expected"); // "" : nothing opens

        const QString site = "https://tarn.example";
        const QString uk = "http://maker.example.co.uk/";
        QTest::newRow("57 home") << "TARNHOME" << site << uk << "https://tarn.example";
        QTest::newRow("57 alias") << "INTERNET|TARNHOME" << site + "/" << QString() << "https://tarn.example/";
        QTest::newRow("58 second site") << "TOOLBAR|LNKTARNHOMEUK" << site << uk << uk;
        QTest::newRow("59 support") << "TOOLBAR|LNKHTMLHELP" << site << uk << "https://tarn.example/support/default.asp";
        QTest::newRow("60 below a folder root") << "TOOLBAR|LNKKB" << "https://host.example/tarn/" << QString()
                                                << "https://host.example/tarn/support/search_kb.asp";
        QTest::newRow("61 news") << "TOOLBAR|LNKTARNNEWS" << site << QString() << "https://tarn.example/editor/default.asp";
        QTest::newRow("62 forums") << "TOOLBAR|LNKFORUMS" << site << QString()
                                   << "https://tarn.example/support/forum_forums.asp";
        QTest::newRow("63 updates") << "TOOLBAR|LNKUPDATES" << " " + site + " " << QString()
                                    << "https://tarn.example/downloads/";
        QTest::newRow("unconfigured") << "TOOLBAR|LNKHTMLHELP" << QString() << uk << QString();
        QTest::newRow("second site unconfigured") << "TOOLBAR|LNKTARNHOMEUK" << site << QString() << QString();
        QTest::newRow("ftp") << "TARNHOME" << "ftp://tarn.example/" << QString() << QString();
        QTest::newRow("file") << "TOOLBAR|LNKUPDATES" << "file:///etc" << QString() << QString();
        QTest::newRow("script") << "TARNHOME" << "javascript:alert(1)" << QString() << QString();
        QTest::newRow("no scheme") << "TARNHOME" << "www.tarn.example" << QString() << QString();
    }
    void webLinks()
    {
        QFETCH(QString, command);
        QFETCH(QString, product);
        QFETCH(QString, maker);
        QFETCH(QString, expected);
        if (!product.isNull())
            Settings::set(keys::appMain, keys::secWebLinks, keys::productSite, product);
        if (!maker.isNull())
            Settings::set(keys::appMain, keys::secWebLinks, keys::makerSite2, maker);

        shell->runmacro(command);
        if (expected.isEmpty()) {
            QVERIFY(opened.isEmpty());
            QVERIFY2(status().startsWith("No web address is set for this link"), qPrintable(status()));
        } else {
            QCOMPARE(opened, QList<QUrl>{QUrl(expected)});
        }
        QCOMPARE(refocusCount, 0);
        QVERIFY(unavailableCommands().isEmpty());
        QVERIFY(DialogSeam::events().isEmpty());
    }

    // ---- external preview ----

    // A saved, unchanged document: no question, the browser gets its URL.
    void savedDocumentGoesStraightToTheBrowser()
    {
        installBrowser();
        DocumentWindow* w = openSaved("my page#1.html", "<p>saved</p>");
        QVERIFY(w);
        DialogSeam::clearEvents();
        shell->runmacro("EXTERNALBROWSER");
        const QStringList args = recordedArgs(browserRecord());
        QCOMPARE(args, (QStringList{"--new-window", QUrl::fromLocalFile(w->caption()).toString(QUrl::FullyEncoded)}));
        QVERIFY(args.last().endsWith("/my%20page%231.html")); // "#" is part of the name
        QVERIFY(DialogSeam::events().isEmpty());
        QCOMPARE(refocusCount, 0);
    }

    // Every alias of the group reaches the preview.
    void aliases_data()
    {
        QTest::addColumn<QString>("command");
        for (const char* c : {"TOOLBAR|MENUBROWSERS", "TOOLBAR|MNUEXTERNALBROWSER", "DEFAULTBROWSER"})
            QTest::newRow(c) << QString(c);
    }
    void aliases()
    {
        QFETCH(QString, command);
        installBrowser();
        DocumentWindow* w = openSaved("a.html", "a");
        QVERIFY(w);
        shell->runmacro(command);
        QCOMPARE(recordedArgs(browserRecord()).value(1), QUrl::fromLocalFile(w->caption()).toString());
    }

    // A changed document with a file: the setting decides whether to ask;
    // the answer decides what the browser shows.
    void changedDocument_data()
    {
        QTest::addColumn<AskSave>("askSave");
        QTest::addColumn<int>("answer"); // 0: no question expected
        QTest::addColumn<bool>("started");
        QTest::addColumn<QByteArray>("onDisk");

        QTest::newRow("missing key asks, Cancel") << AskSave::Missing << int(MsgCancel) << false << QByteArray("old");
        QTest::newRow("1 asks, Cancel") << AskSave::One << int(MsgCancel) << false << QByteArray("old");
        QTest::newRow("1 asks, No") << AskSave::One << int(MsgNo) << true << QByteArray("old");
        QTest::newRow("1 asks, Yes") << AskSave::One << int(MsgYes) << true << QByteArray("new");
        QTest::newRow("text counts as 1") << AskSave::Text << int(MsgNo) << true << QByteArray("old");
        QTest::newRow("0 saves unasked") << AskSave::Zero << 0 << true << QByteArray("new");
        QTest::newRow("2 saves unasked") << AskSave::Two << 0 << true << QByteArray("new");
    }
    void changedDocument()
    {
        QFETCH(AskSave, askSave);
        QFETCH(int, answer);
        QFETCH(bool, started);
        QFETCH(QByteArray, onDisk);
        installBrowser();
        setAskSave(askSave);
        DocumentWindow* w = openSaved("page.html", "old");
        QVERIFY(w);
        type(w, "new");
        DialogSeam::clearEvents();
        if (answer)
            DialogSeam::answerMessage(answer);

        shell->runmacro("EXTERNALBROWSER");
        const QList<SeamEvent> shown = messages();
        if (answer) {
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown[0].text, question(w->caption()));
            QCOMPARE(shown[0].title, QString("Document Not Saved!"));
            QCOMPARE(shown[0].buttons, MsgButtons::YesNoCancel);
        } else {
            QVERIFY(shown.isEmpty());
        }
        QCOMPARE(bytesOf(w->caption()), onDisk);
        QCOMPARE(w->dirty, onDisk != "new");
        if (started) {
            QCOMPARE(recordedArgs(browserRecord()).value(1), QUrl::fromLocalFile(w->caption()).toString());
            QCOMPARE(refocusCount, 0);
        } else {
            // The answer False is what gives the focus back.
            QCOMPARE(refocusCount, 1);
            QVERIFY(!QFile::exists(browserRecord()));
        }
    }

    // An untitled document asks too; Yes names and saves it first.
    void untitledDocumentIsNamedFirst()
    {
        installBrowser();
        DocumentWindow* w = newDocumentWindow();
        type(w, "<p>fresh</p>");
        const QString target = env.root() + "site/fresh.html";
        QDir().mkpath(env.root() + "site");
        DialogSeam::clearEvents();
        DialogSeam::answerMessage(MsgYes);
        DialogSeam::answerDialog([target](QDialog* d) {
            auto* fd = qobject_cast<QFileDialog*>(d);
            if (!fd)
                return int(QDialog::Rejected);
            test::chooseFile(fd, target);
            return int(QDialog::Accepted);
        });
        shell->runmacro("EXTERNALBROWSER");
        QCOMPARE(messages().value(0).text, question("Untitled1.htm"));
        QCOMPARE(w->caption(), target);
        QCOMPARE(bytesOf(target), QByteArray("<p>fresh</p>"));
        QCOMPARE(recordedArgs(browserRecord()).value(1), QUrl::fromLocalFile(target).toString());
    }

    // Untitled, AskSave "0": straight to the name dialog; cancelled, the
    // file does not exist.
    void untitledNameDialogCancelled()
    {
        installBrowser();
        setAskSave(AskSave::Zero);
        DocumentWindow* w = newDocumentWindow();
        type(w, "x");
        DialogSeam::clearEvents();
        DialogSeam::answerDialog([](QDialog*) { return int(QDialog::Rejected); });
        shell->runmacro("EXTERNALBROWSER");
        const QList<SeamEvent> events = DialogSeam::events();
        QCOMPARE(events.size(), 2);
        QCOMPARE(events[0].kind, SeamEvent::Dialog);
        QCOMPARE(events[1].kind, SeamEvent::Message);
        QCOMPARE(events[1].text, QString("File Does Not Exist!"));
        QCOMPARE(events[1].buttons, MsgButtons::Ok);
        QCOMPARE(refocusCount, 1);
        QVERIFY(w->dirty);
    }

    // Untitled, answer No: nothing is saved, there is no file.
    void untitledAnsweredNo()
    {
        installBrowser();
        newDocumentWindow();
        DialogSeam::answerMessage(MsgNo);
        shell->runmacro("EXTERNALBROWSER");
        QCOMPARE(messageTexts(), (QStringList{question("Untitled1.htm"), "File Does Not Exist!"}));
        QCOMPARE(refocusCount, 1);
    }

    // No handler for HTML, or one that cannot start: nothing opens, the
    // status bar says why, and the editor gets the focus back.
    void noBrowserSaysWhy_data()
    {
        QTest::addColumn<QByteArray>("mimeapps");
        QTest::addColumn<QString>("status");
        const QString none = "No web browser is set to open HTML files";
        QTest::newRow("no list") << QByteArray() << none;
        QTest::newRow("entry not installed") << QByteArray("[Default Applications]\ntext/html=gone.desktop\n") << none;
        QTest::newRow("only our own entry") << QByteArray("[Default Applications]\ntext/html=tarnwick.desktop\n")
                                            << none;
        QTest::newRow("program missing") << QByteArray("[Default Applications]\ntext/html=broken.desktop\n")
                                         << "The web browser could not be started (/nonexistent/browser)";
    }
    void noBrowserSaysWhy()
    {
        QFETCH(QByteArray, mimeapps);
        QFETCH(QString, status);
        if (!mimeapps.isEmpty())
            writeBytes(env.root() + "config/mimeapps.list", mimeapps);
        writeBytes(env.root() + "data/applications/broken.desktop",
                   "[Desktop Entry]\nType=Application\nName=Broken\nExec=/nonexistent/browser %u\n");
        registerEditVerb();
        QVERIFY(QFile::exists(editVerbFile()));
        QVERIFY(openSaved("a.html", "a"));
        DialogSeam::clearEvents();
        shell->mainWindow()->showStatus("before", StatusKind::Plain);
        // What F4 runs.
        shell->runmacro("TOOLBAR|MNUEXTERNALBROWSER");
        QCOMPARE(this->status(), status);
        QVERIFY(DialogSeam::events().isEmpty());
        QCOMPARE(refocusCount, 1);
        QFile::remove(env.root() + "data/applications/broken.desktop");
    }

    // The editor's own desktop entry, listed first, is passed over.
    void ownDesktopEntryIsSkipped()
    {
        const QString own = recordingScript("own", ownRecord());
        writeBytes(editVerbFile(), "[Desktop Entry]\nType=Application\nName=Tarnwick 2002\nExec=\""
                                       + QFile::encodeName(own) + "\" %f\nMimeType=text/html;\n");
        QCOMPARE(QFileInfo(editVerbFile()).fileName(), QString("tarnwick.desktop"));
        installBrowser("tarnwick.desktop");
        DocumentWindow* w = openSaved("a.html", "a");
        QVERIFY(w);
        shell->runmacro("EXTERNALBROWSER");
        QCOMPARE(recordedArgs(browserRecord()).value(1), QUrl::fromLocalFile(w->caption()).toString());
        QVERIFY(!QFile::exists(ownRecord()));
    }

    // ---- browser settings dialog ----

    void configureDialogLoads_data()
    {
        QTest::addColumn<AskSave>("askSave");
        QTest::addColumn<bool>("checked");
        QTest::newRow("missing") << AskSave::Missing << true;
        QTest::newRow("1") << AskSave::One << true;
        QTest::newRow("0") << AskSave::Zero << false;
        QTest::newRow("not a number") << AskSave::Text << true;
    }
    void configureDialogLoads()
    {
        QFETCH(AskSave, askSave);
        QFETCH(bool, checked);
        setAskSave(askSave);
        QPointer<QDialog> dialog;
        QMap<QString, QString> texts;
        bool boxChecked = false;
        bool applyEnabled = true;
        DialogSeam::answerDialog([&](QDialog* d) {
            dialog = d;
            texts["name"] = d->objectName();
            texts["title"] = d->windowTitle();
            boxChecked = control<QCheckBox>(d, "chkAskSave")->isChecked();
            applyEnabled = control<QPushButton>(d, "cmdApply")->isEnabled();
            texts["frmBrowserSettings"] = control<QGroupBox>(d, "frmBrowserSettings")->title();
            for (const char* name : {"lblInternetExplorerVersion", "lblAskSave", "lblIEVersion"})
                texts[name] = control<QLabel>(d, name)->text();
            for (const char* name : {"cmdHelp", "cmdOK", "cmdCancel", "cmdApply"})
                texts[name] = control<QPushButton>(d, name)->text();
            return int(QDialog::Rejected);
        });
        shell->runmacro("CONFIGUREBROWSERS");
        QCOMPARE(texts["name"], QString("frmConfigBrowsers"));
        QCOMPARE(texts["title"], QString("Configure Browsers"));
        QCOMPARE(boxChecked, checked);
        QVERIFY(!applyEnabled);
        QCOMPARE(texts["frmBrowserSettings"], QString("Browser Settings"));
        QCOMPARE(texts["lblInternetExplorerVersion"], QString("Internet Exlorer Version : "));
        QCOMPARE(texts["lblAskSave"], QString("Ask Save Before Preview :"));
        const QString version = texts["lblIEVersion"];
        QVERIFY2(version.startsWith("Qt WebEngine ") || version == "?", qPrintable(version));
        QCOMPARE(texts["cmdHelp"], QString("&Help"));
        QCOMPARE(texts["cmdOK"], QString("&OK"));
        QCOMPARE(texts["cmdCancel"], QString("&Cancel"));
        QCOMPARE(texts["cmdApply"], QString("&Apply"));
        QVERIFY(!dialog); // modal, gone once the command returns
        QCOMPARE(refocusCount, 1);
    }

    // What each way out of the dialog stores.
    void configureDialogStores_data()
    {
        QTest::addColumn<AskSave>("before");
        QTest::addColumn<int>("labelClicks");
        QTest::addColumn<QString>("exit"); // "ok", "cancel", "escape", "apply-cancel"
        QTest::addColumn<QString>("stored"); // null: key stays missing
        QTest::newRow("label click, OK") << AskSave::Missing << 1 << "ok" << "0";
        QTest::newRow("two label clicks, OK") << AskSave::Zero << 2 << "ok" << "0";
        QTest::newRow("unchanged OK writes") << AskSave::Missing << 0 << "ok" << "1";
        QTest::newRow("from 0, OK") << AskSave::Zero << 1 << "ok" << "1";
        QTest::newRow("Cancel stores nothing") << AskSave::Missing << 1 << "cancel" << QString();
        QTest::newRow("Escape stores nothing") << AskSave::Missing << 1 << "escape" << QString();
        QTest::newRow("Apply then Cancel keeps") << AskSave::Missing << 1 << "apply-cancel" << "0";
    }
    void configureDialogStores()
    {
        QFETCH(AskSave, before);
        QFETCH(int, labelClicks);
        QFETCH(QString, exit);
        QFETCH(QString, stored);
        setAskSave(before);
        const bool initially = before != AskSave::Zero;
        bool boxChecked = initially;
        bool applyEnabled = false;
        bool applyAfterApply = true;
        DialogSeam::answerDialog([&](QDialog* d) {
            auto* box = control<QCheckBox>(d, "chkAskSave");
            auto* apply = control<QPushButton>(d, "cmdApply");
            for (int i = 0; i < labelClicks; ++i)
                QTest::mouseClick(control<QLabel>(d, "lblAskSave"), Qt::LeftButton);
            boxChecked = box->isChecked();
            applyEnabled = apply->isEnabled();
            if (exit == "ok") {
                control<QPushButton>(d, "cmdOK")->click();
            } else if (exit == "cancel") {
                control<QPushButton>(d, "cmdCancel")->click();
            } else if (exit == "escape") {
                QTest::keyClick(d, Qt::Key_Escape);
            } else {
                apply->click();
                applyAfterApply = apply->isEnabled();
                control<QPushButton>(d, "cmdCancel")->click();
            }
            return d->result();
        });
        shell->runmacro("TOOLBAR|BTNCONFIGUREBROWSERS");
        QCOMPARE(boxChecked, labelClicks % 2 ? !initially : initially);
        QCOMPARE(applyEnabled, labelClicks > 0);
        if (exit == "apply-cancel")
            QVERIFY(!applyAfterApply);
        const QList<SeamEvent> events = DialogSeam::events();
        QCOMPARE(events.size(), 1);
        QCOMPARE(events[0].text, QString("frmConfigBrowsers"));
        if (stored.isNull()) {
            QVERIFY(!Settings::contains(keys::appMain, keys::secBrowserSettings, keys::askSave));
            QCOMPARE(askSaveBeforePreview(), true);
        } else {
            QCOMPARE(Settings::get(keys::appMain, keys::secBrowserSettings, keys::askSave), stored);
            QCOMPARE(askSaveBeforePreview(), stored == "1");
        }
    }

    // The check box's own click enables Apply as well; Help shows page 320.
    void checkBoxClickAndHelp()
    {
        openHelpContext(0);
        bool boxChecked = true;
        bool applyEnabled = false;
        DialogSeam::answerDialog([&](QDialog* d) {
            control<QCheckBox>(d, "chkAskSave")->click();
            boxChecked = control<QCheckBox>(d, "chkAskSave")->isChecked();
            applyEnabled = control<QPushButton>(d, "cmdApply")->isEnabled();
            control<QPushButton>(d, "cmdHelp")->click();
            return int(QDialog::Rejected);
        });
        showConfigBrowsers();
        QVERIFY(!boxChecked);
        QVERIFY(applyEnabled);
        QCOMPARE(lastHelpContext(), 320);
        QVERIFY(!Settings::contains(keys::appMain, keys::secBrowserSettings, keys::askSave));
    }

    // ---- internal browser ----

    // The copy lies where the preview tab puts it, holds the text, is there
    // while the window shows and gone afterwards; the document keeps its
    // name and dirty state.
    void internalBrowserShowsACopy_data()
    {
        QTest::addColumn<bool>("titled");
        QTest::addColumn<bool>("dirty");
        QTest::newRow("untitled") << false << true;
        QTest::newRow("saved, clean") << true << false;
        QTest::newRow("saved, changed") << true << true;
    }
    void internalBrowserShowsACopy()
    {
        QFETCH(bool, titled);
        QFETCH(bool, dirty);
        DocumentWindow* w = titled ? openSaved("page.html", "on disk") : newDocumentWindow();
        QVERIFY(w);
        w->txtTextNew->setTextClearingUndo("<p>shown</p>");
        w->dirty = dirty;
        const QString caption = w->caption();
        const QString copy = titled ? env.root() + "site/TW4" + w->Tag.trimmed() + "_tmpe.html"
                                    : untitledCopyFolder(w->Tag.trimmed()) + "/TW4" + w->Tag.trimmed() + "_tmpe.html";
        QCOMPARE(previewCopyPath(w), copy);

        QString url;
        QByteArray seen;
        registerToolDialog("frmBrowser", [&](QWidget*) {
            url = browserURL();
            seen = bytesOf(copy);
        });
        DialogSeam::clearEvents();
        shell->runmacro("BROWSER");
        QCOMPARE(url, QUrl::fromLocalFile(copy).toString());
        QCOMPARE(seen, QByteArray("<p>shown</p>"));
        QVERIFY(!QFile::exists(copy));
        QCOMPARE(w->caption(), caption);
        QCOMPARE(w->dirty, dirty);
        if (titled)
            QCOMPARE(bytesOf(caption), QByteArray("on disk"));
        QVERIFY(unavailableCommands().isEmpty());
        QVERIFY(DialogSeam::events().isEmpty());
        QCOMPARE(refocusCount, 1);
    }

    // Without the window: reported as not built, the copy still goes.
    void internalBrowserWindowMissing()
    {
        registerToolDialog("frmBrowser", {});
        DocumentWindow* w = newDocumentWindow();
        const QString copy = previewCopyPath(w);
        shell->runmacro("UTILS|BROWSER");
        QCOMPARE(unavailableCommands(), QList<Cmd>{Cmd::InternalBrowser});
        QCOMPARE(status(), QString("Command not available yet: UTILS|BROWSER"));
        QCOMPARE(browserURL(), QUrl::fromLocalFile(copy).toString());
        QVERIFY(!QFile::exists(copy));
        QCOMPARE(refocusCount, 1);
    }

    // A file of the copy's name that the program did not write is neither
    // replaced nor deleted, and no window shows.
    void internalBrowserLeavesForeignFile()
    {
        DocumentWindow* w = openSaved("page.html", "x");
        QVERIFY(w);
        const QString copy = previewCopyPath(w);
        writeBytes(copy, "someone else's");
        bool shown = false;
        registerToolDialog("frmBrowser", [&](QWidget*) { shown = true; });
        shell->runmacro("TOOLBAR|TARNBROWSER");
        QVERIFY(!shown);
        QCOMPARE(bytesOf(copy), QByteArray("someone else's"));
        QCOMPARE(messages().size(), 1);
        QVERIFY(messages()[0].text.contains(copy));
        QCOMPARE(refocusCount, 1);
    }

    // The preview tab's own copy counts as the program's: the browser
    // command rewrites it, and no copy is left once both are done.
    void internalBrowserWhilePreviewTabShows()
    {
        DocumentWindow* w = newDocumentWindow();
        w->txtTextNew->setTextClearingUndo("<p>one</p>");
        const QString copy = previewCopyPath(w);
        w->doc->setCurrentIndex(1);
        QVERIFY(isOwnPreviewCopy(copy));
        w->txtTextNew->setTextClearingUndo("<p>two</p>");
        QByteArray seen;
        registerToolDialog("frmBrowser", [&](QWidget*) { seen = bytesOf(copy); });
        shell->runmacro("BROWSER");
        QCOMPARE(seen, QByteArray("<p>two</p>"));
        QVERIFY(messages().isEmpty());
        QVERIFY(!QFile::exists(copy));
        w->doc->setCurrentIndex(0);
        QVERIFY(!QFile::exists(copy));
    }

    // A window replacing the copy meanwhile keeps its file.
    void internalBrowserKeepsAReplacedCopy()
    {
        DocumentWindow* w = newDocumentWindow();
        const QString copy = previewCopyPath(w);
        registerToolDialog("frmBrowser", [&](QWidget*) {
            QFile::remove(copy);
            writeBytes(copy, "replaced");
        });
        shell->runmacro("BROWSER");
        QCOMPARE(bytesOf(copy), QByteArray("replaced"));
        QFile::remove(copy);
    }

    // Once the snippet editor exists, closing it reloads the custom tab on
    // the group its list shows.
    void snippetEditorRefreshesCustomTab()
    {
        shell.end();
        FakeCustomTab* tab = nullptr;
        toolWindowFactory() = [&tab](const QString& name, QWidget* parent) -> QWidget* {
            if (name != QLatin1String("frmFloatCustom"))
                return nullptr;
            tab = new FakeCustomTab(parent);
            return tab;
        };
        init();
        // The editor does not make the tab to reload it.
        registerToolDialog("frmModifyCustom", [](QWidget*) {});
        shell->runmacro("MODIFY|CUSTOM");
        QVERIFY(!tab);
        QWidget* made = shell->mainWindow()->toolWindow("frmFloatCustom");
        QVERIFY(tab);
        QCOMPARE(made, tab);
        int shown = 0;
        registerToolDialog("frmModifyCustom", [&](QWidget*) {
            ++shown;
            QVERIFY(tab->refreshed.isEmpty());
        });
        shell->runmacro("MODIFY|CUSTOM");
        QCOMPARE(shown, 1);
        QCOMPARE(tab->refreshed, QList<int>{2});
        QVERIFY(unavailableCommands().isEmpty());
    }

    void registry()
    {
        QVERIFY(isToolDialogRegistered("frmConfigBrowsers"));
        QVERIFY(isToolDialogRegistered("frmBrowser"));
        QVERIFY(!isToolDialogRegistered("frmNoSuchWindow"));
        QVERIFY(!showToolDialog("frmNoSuchWindow"));
        int calls = 0;
        QWidget* seenOwner = reinterpret_cast<QWidget*>(1);
        registerToolDialog("frmTest", [&](QWidget* owner) {
            ++calls;
            seenOwner = owner;
        });
        QVERIFY(showToolDialog("frmTest"));
        QCOMPARE(calls, 1);
        QCOMPARE(seenOwner, nullptr);
        registerToolDialog("frmTest", {});
        QVERIFY(!showToolDialog("frmTest"));
        QCOMPARE(calls, 1);
    }
};

TW_TEST_MAIN(TestBrowserCommands)
#include "test_browsercommands.moc"
