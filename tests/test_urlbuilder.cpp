// The URL builder (TWBURL.clsBuilder) and the anchor chooser
// (TWANCHOR.clsChooser): their dialogs driven through the dialog seam, the
// URL composed from the fields, the anchors found in a text, and the
// components they call.
#include "tests/support/ComponentFolder.h"
#include "tests/support/DialogControls.h"
#include "tests/support/SeamEvents.h"
#include "tests/support/TestEnv.h"

#include "components/common/BuilderClient.h"
#include "platform/Busy.h"
#include "platform/Components.h"
#include "platform/DialogSeam.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace tw;
using tw::test::control;
using tw::test::messages;
using tw::test::press;
using tw::test::textOf;
using tw::test::type;

namespace {
const QString kAppPath = QStringLiteral("/opt/tarnwick/");

QStringList listed(QDialog* d)
{
    QStringList items;
    auto* list = control<QListWidget>(d, "List1");
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

struct Result {
    int code = -1;
    QString text;
};
} // namespace

class TestUrlBuilder : public QObject {
    Q_OBJECT
    test::TestEnv env;
    std::unique_ptr<test::ComponentFolder> folder;

    void useComponents(const QStringList& real, const QStringList& doubles)
    {
        folder = std::make_unique<test::ComponentFolder>();
        for (const QString& lib : real)
            folder->add(lib);
        for (const QString& lib : doubles)
            folder->addDouble(lib);
        folder->addDouble("TWRecBuilder").use();
        Components::call(recorder().get(), "resetRecording");
    }
    std::unique_ptr<QObject> recorder() { return Components::create("TWRecBuilder.clsBuilder"); }
    QStringList recordedLog() { return Components::value(recorder().get(), "callLog").toStringList(); }

    // One use of the URL builder; `act` works the dialog and answers what the seam hands back.
    Result openUrlBuilder(const std::function<int(QDialog*)>& act, const QString& allText = QString())
    {
        auto builder = Components::create("TWBURL.clsBuilder");
        if (!builder)
            qFatal("TWBURL.clsBuilder cannot be created");
        builderclient::setAppPath(builder.get(), kAppPath);
        builderclient::setAllText(builder.get(), allText);
        builderclient::setSelectedText(builder.get(), "sel");
        DialogSeam::answerDialog(act);
        builderclient::openBuilder(builder.get());
        return {builderclient::returnType(builder.get()).value.toInt(),
                builderclient::returnText(builder.get()).value.toString()};
    }

    // One use of the anchor chooser, as its callers make it.
    Result openChooser(const QString& allText, const std::function<int(QDialog*)>& act)
    {
        auto chooser = Components::create("TWANCHOR.clsChooser");
        if (!chooser)
            qFatal("TWANCHOR.clsChooser cannot be created");
        builderclient::setAppPath(chooser.get(), kAppPath);
        DialogSeam::answerDialog(act);
        builderclient::openAnchor(chooser.get(), allText);
        return {builderclient::returnType(chooser.get()).value.toInt(),
                builderclient::returnText(chooser.get()).value.toString()};
    }

private slots:
    void init()
    {
        useComponents({"TWBURL", "TWANCHOR"}, {});
        DialogSeam::clearEvents();
        Busy::clear();
    }

    // ---- URL builder -------------------------------------------------------

    void urlBuilderOpensOnNoneWithEveryFieldShown()
    {
        QStringList schemes, hidden, texts;
        QString caption, url, serverLabel;
        bool okDefault = false;
        const Result r = openUrlBuilder([&](QDialog* d) {
            caption = d->windowTitle() + "|" + d->objectName();
            schemes = listed(d);
            for (const char* name : {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Label2", "Label3", "Label4",
                                     "Label5", "Label6", "Label8", "Command3"})
                if (!control(d, name)->isVisibleTo(d))
                    hidden << name;
            for (const char* name : {"Text1", "Text2", "Text3", "Text4", "Text5"})
                texts << textOf(d, name);
            url = textOf(d, "Text6");
            serverLabel = control<QLabel>(d, "Label2")->text();
            okDefault = control<QPushButton>(d, "Command2")->isDefault();
            okDefault = okDefault && control<QListWidget>(d, "List1")->currentRow() == 0;
            return int(QDialog::Rejected); // the close box
        });
        QCOMPARE(caption, QString("URL Builder|frmBuilder"));
        QCOMPARE(schemes, (QStringList{"none", "http://", "ftp://", "gopher://", "afs://", "file://", "telnet://",
                                       "wais://", "nntp://", "mailto:", "news:", "newsrc:"}));
        QCOMPARE(hidden, QStringList());
        QCOMPARE(texts, QStringList(5, QString()));
        QCOMPARE(url, QString("/"));
        QCOMPARE(serverLabel, QString("Server :"));
        QVERIFY(okDefault);
        QCOMPARE(r.code, 0);
    }

    void okHandsBackTheComposedUrl_data()
    {
        QTest::addColumn<int>("scheme");
        QTest::addColumn<QStringList>("fields"); // server, port, folder, file, anchor
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("folderAfter");
        const auto f = [](QString s, QString p, QString d, QString file, QString a) {
            return QStringList{s, p, d, file, a};
        };
        QTest::newRow("everything") << 1 << f("example.org", "8080", "docs", "a.htm", "top")
                                    << "http://example.org:8080/docs/a.htm#top" << "docs";
        QTest::newRow("no port") << 1 << f("S", "", "D", "F", "A") << "http://S/D/F#A" << "D";
        QTest::newRow("scheme alone") << 1 << f("", "", "", "", "") << "http://" << "";
        QTest::newRow("file scheme") << 5 << f("", "", "D", "F", "") << "file://D/F" << "D";
        QTest::newRow("file alone") << 0 << f("", "", "", "F", "") << "/F" << "";
        QTest::newRow("anchor alone") << 0 << f("", "", "", "", "A") << "#A" << "";
        QTest::newRow("port alone") << 0 << f("", "P", "", "", "") << ":P/" << "";
        QTest::newRow("folder ending in /") << 2 << f("h", "", "a/b/", "f", "") << "ftp://h/a/b/f" << "a/b/";
        QTest::newRow("two leading slashes") << 1 << f("h", "", "//a/b", "", "") << "http://h/a/b/" << "a/b";
        QTest::newRow("folder only /") << 1 << f("h", "", "/", "f", "") << "http://h/f" << "";
        QTest::newRow("mailto") << 9 << f("me@x.org", "", "", "", "") << "mailto:me@x.org" << "";
        QTest::newRow("news") << 10 << f("comp.lang", "", "", "", "") << "news:comp.lang" << "";
        QTest::newRow("newsrc") << 11 << f("g", "", "", "", "") << "newsrc:g" << "";
        QTest::newRow("typed as typed") << 1 << f("a\"b<&c", "", "d ir", "<%= f %>.asp", "é ü")
                                        << "http://a\"b<&c/d ir/<%= f %>.asp#é ü" << "d ir";
    }
    void okHandsBackTheComposedUrl()
    {
        QFETCH(int, scheme);
        QFETCH(QStringList, fields);
        QFETCH(QString, url);
        QFETCH(QString, folderAfter);
        QString shown, folderShown;
        const Result r = openUrlBuilder([&](QDialog* d) {
            control<QListWidget>(d, "List1")->setCurrentRow(scheme);
            const char* boxes[] = {"Text1", "Text2", "Text3", "Text4", "Text5"};
            for (int i = 0; i < 5; ++i)
                if (!fields.at(i).isEmpty())
                    type(d, boxes[i], fields.at(i));
            shown = textOf(d, "Text6");
            folderShown = textOf(d, "Text3");
            press(d, "Command2");
            return int(QDialog::Accepted);
        });
        QCOMPARE(shown, url);
        QCOMPARE(folderShown, folderAfter);
        QCOMPARE(r.code, 2);
        QCOMPARE(r.text, url);
    }

    void addressSchemesHideAndEmptyTheOtherFields()
    {
        QStringList afterMail, afterHttp;
        QString mailLabel, groupLabel, mailUrl;
        openUrlBuilder([&](QDialog* d) {
            auto* list = control<QListWidget>(d, "List1");
            list->setCurrentRow(1);
            const char* boxes[] = {"Text1", "Text2", "Text3", "Text4", "Text5"};
            for (const char* b : boxes)
                type(d, b, QString::fromLatin1(b));
            list->setCurrentRow(9);
            mailLabel = control<QLabel>(d, "Label2")->text();
            mailUrl = textOf(d, "Text6");
            for (const char* b : boxes)
                afterMail << textOf(d, b) + (control(d, b)->isVisibleTo(d) ? "+" : "-");
            afterMail << (control(d, "Command3")->isVisibleTo(d) ? "Local+" : "Local-");
            list->setCurrentRow(10);
            groupLabel = control<QLabel>(d, "Label2")->text();
            list->setCurrentRow(1);
            for (const char* b : boxes)
                afterHttp << textOf(d, b) + (control(d, b)->isVisibleTo(d) ? "+" : "-");
            afterHttp << (control(d, "Command3")->isVisibleTo(d) ? "Local+" : "Local-");
            return int(QDialog::Rejected);
        });
        QCOMPARE(mailLabel, QString("E-Mail :"));
        QCOMPARE(groupLabel, QString("Group :"));
        QCOMPARE(mailUrl, QString("mailto:Text1"));
        QCOMPARE(afterMail, (QStringList{"Text1+", "-", "-", "-", "-", "Local-"}));
        QCOMPARE(afterHttp, (QStringList{"Text1+", "+", "+", "+", "+", "Local+"}));
    }

    void typedUrlIsReturnedUntilAFieldChanges()
    {
        Result r = openUrlBuilder([&](QDialog* d) {
            type(d, "Text1", "h");
            type(d, "Text6", "by hand");
            press(d, "Command2");
            return int(QDialog::Accepted);
        });
        QCOMPARE(r.text, QString("by hand"));
        r = openUrlBuilder([&](QDialog* d) {
            type(d, "Text6", "by hand");
            type(d, "Text4", "f");
            press(d, "Command2");
            return int(QDialog::Accepted);
        });
        QCOMPARE(r.text, QString("/f"));
        // Cancel after an OK: nothing, the earlier text kept.
        r = openUrlBuilder([&](QDialog* d) {
            type(d, "Text4", "other");
            press(d, "Command1");
            return int(QDialog::Rejected);
        });
        QCOMPARE(r.code, 0);
        QCOMPARE(r.text, QString("/f"));
    }

    // Every click in the scheme list recomposes, on the scheme already chosen
    // too: a URL typed by hand gives way to the composed one.
    void everySchemeClickRecomposes_data()
    {
        QTest::addColumn<int>("scheme");
        QTest::addColumn<QString>("url");
        QTest::newRow("chosen by the opening") << 0 << "/";
        QTest::newRow("clicked before") << 1 << "http://";
    }
    void everySchemeClickRecomposes()
    {
        QFETCH(int, scheme);
        QFETCH(QString, url);
        QString composed;
        openUrlBuilder([&](QDialog* d) {
            auto* list = control<QListWidget>(d, "List1");
            const auto click = [list](int row) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualItemRect(list->item(row)).center());
            };
            click(scheme);
            type(d, "Text6", "by hand");
            click(scheme);
            composed = textOf(d, "Text6");
            return int(QDialog::Rejected);
        });
        QCOMPARE(composed, url);
    }

    void localPicksAnAnchorOfTheDocument()
    {
        // The real chooser, nested: its dialog takes the second scripted answer.
        QString anchorField, url;
        QStringList offered;
        const Result r = openUrlBuilder(
            [&](QDialog* d) {
                type(d, "Text4", "a.htm");
                DialogSeam::answerDialog([&](QDialog* chooser) {
                    offered = listed(chooser);
                    control<QListWidget>(chooser, "List1")->setCurrentRow(1);
                    press(chooser, "Command1");
                    return int(QDialog::Accepted);
                });
                press(d, "Command3");
                anchorField = textOf(d, "Text5");
                url = textOf(d, "Text6");
                press(d, "Command2");
                return int(QDialog::Accepted);
            },
            "<A NAME=\"top\">x</A><a name=end>");
        QCOMPARE(offered, (QStringList{"top", "end"}));
        QCOMPARE(anchorField, QString("end"));
        QCOMPARE(url, QString("/a.htm#end"));
        QCOMPARE(r.text, QString("/a.htm#end"));
        QVERIFY(!Busy::isBusy());
    }

    void localWithAChooserThatMisbehaves_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("anchor");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("missing") << false << 0 << "" << "keep" << QStringList{"Error can not open `TWANCHOR.DLL`"};
        QTest::newRow("cancelled") << true << 0 << "#x" << "keep" << QStringList{};
        QTest::newRow("hash alone") << true << 2 << "#" << "" << QStringList{};
        QTest::newRow("whole text") << true << 1 << "#x" << "keep"
                                    << QStringList{"Don't Know What to Do with Anchor Return!"};
        QTest::newRow("unknown") << true << 7 << "#x" << "keep"
                                 << QStringList{"Don't Know What to Do with Anchor Return!"};
    }
    void localWithAChooserThatMisbehaves()
    {
        QFETCH(bool, present);
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(QString, anchor);
        QFETCH(QStringList, shown);
        useComponents({"TWBURL"}, present ? QStringList{"TWANCHOR"} : QStringList{});
        Components::call(recorder().get(), "scriptReturn", {code, text});
        QString field, url;
        bool open = false;
        openUrlBuilder(
            [&](QDialog* d) {
                type(d, "Text5", "keep");
                press(d, "Command3");
                field = textOf(d, "Text5");
                url = textOf(d, "Text6");
                open = d->isVisible() || DialogSeam::scripted();
                return int(QDialog::Rejected);
            },
            "<p>doc</p>");
        QCOMPARE(field, anchor);
        QCOMPARE(url, anchor.isEmpty() ? QString("/") : "#" + anchor);
        QCOMPARE(messages(), shown);
        QVERIFY(open);
        QVERIFY(!Busy::isBusy());
        if (present)
            QCOMPARE(recordedLog(), (QStringList{"clsChooser.setAppPath(/opt/tarnwick/)",
                                                 "clsChooser.openAnchor(<p>doc</p>)", "clsChooser.getReturnType()"}
                                     + (code == 2 ? QStringList{"clsChooser.getReturnText()"} : QStringList{})));
    }

    void helpOpensPage215()
    {
        useComponents({"TWBURL"}, {"TWhelp"});
        openUrlBuilder([&](QDialog* d) {
            press(d, "cmdHelp");
            return int(QDialog::Rejected);
        });
        QCOMPARE(recordedLog(), QStringList{"clsHelp.openHtmlHelp(/opt/tarnwick/help/215.htm)"});
        useComponents({"TWBURL"}, {});
        openUrlBuilder([&](QDialog* d) {
            press(d, "cmdHelp");
            return int(QDialog::Rejected);
        });
        QCOMPARE(messages(), QStringList{"Error can not open `TWhelp.DLL`"});
    }

    // ---- anchor chooser ------------------------------------------------------

    void chooserListsTheNamedAnchors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("anchors");
        QTest::newRow("quoted and bare") << "<a name=\"one\">1</a> <a name=two>2</a>" << QStringList{"one", "two"};
        QTest::newRow("letter case ignored") << "<A NAME=\"up\"><a Name=mid>" << QStringList{"up", "mid"};
        QTest::newRow("not anchor tags") << "<a  name=x><a name =y><a href=z name=w><abbr name=v>" << QStringList{};
        QTest::newRow("blank after =") << "<a name= \"sp\">" << QStringList{" \"sp"};
        QTest::newRow("single quotes") << "<a name='q'>" << QStringList{"'q'"};
        QTest::newRow("further attribute") << "<a name=\"n\" id=\"i\">" << QStringList{"n\" id=\"i"};
        QTest::newRow("repeated and empty") << "<a name=r><a name=\"\"><a name=r>" << QStringList{"r", "", "r"};
        QTest::newRow("no end to the tag") << "<a name=ok> <a name=open" << QStringList{"ok"};
        QTest::newRow("past 16-bit positions") << QString(40000, 'x') + "<a name=far>" << QStringList{"far"};
    }
    void chooserListsTheNamedAnchors()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, anchors);
        QStringList shown;
        bool busyDuring = true;
        openChooser(text, [&](QDialog* d) {
            shown = listed(d);
            busyDuring = Busy::isBusy();
            return int(QDialog::Rejected);
        });
        QCOMPARE(shown, anchors);
        QVERIFY(!busyDuring);
        QVERIFY(!Busy::isBusy());
    }

    void chooserWithoutAnchorsTakesATypedName()
    {
        QString caption, title;
        bool labelShown = false, listShown = true, okAtOpening = true, okAfterTyping = false;
        const Result r = openChooser("<p>no anchors</p>", [&](QDialog* d) {
            caption = d->windowTitle() + "|" + d->objectName();
            title = control<QLabel>(d, "lblBuilderTitle")->text();
            labelShown = control(d, "lblNoAnchors")->isVisibleTo(d);
            listShown = control(d, "List1")->isVisibleTo(d);
            okAtOpening = control(d, "Command1")->isEnabled();
            type(d, "txtAnchor", "z");
            okAfterTyping = control(d, "Command1")->isEnabled();
            press(d, "Command1");
            return int(QDialog::Accepted);
        });
        QCOMPARE(caption, QString("Choose A Local Anchor|frmChooseAnchor"));
        QCOMPARE(title, QString("Anchors"));
        QVERIFY(labelShown && !listShown);
        QVERIFY(!okAtOpening && okAfterTyping);
        QCOMPARE(r.code, 2);
        QCOMPARE(r.text, QString("#z"));
    }

    void chooserHandsBackTheChosenName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("action"); // "ok", "click N", "double N", "type X", "cancel"
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("result");
        const QString two = "<a name=\"first\"><a name=second>";
        QTest::newRow("one anchor, OK at once") << "<a name=only>" << "ok" << 2 << "#only";
        QTest::newRow("two anchors, OK at once") << two << "ok" << 2 << "#";
        QTest::newRow("second clicked") << two << "click 1" << 2 << "#second";
        QTest::newRow("second by the arrow keys") << two << "keys 2" << 2 << "#second";
        QTest::newRow("double-click") << two << "double 0" << 2 << "#first";
        QTest::newRow("typed with hash") << two << "type #mine" << 2 << "#mine";
        QTest::newRow("cancel") << two << "cancel" << 0 << "#earlier";
    }
    void chooserHandsBackTheChosenName()
    {
        QFETCH(QString, text);
        QFETCH(QString, action);
        QFETCH(int, code);
        QFETCH(QString, result);
        openChooser("", [](QDialog* d) { // an earlier use leaves "#earlier"
            type(d, "txtAnchor", "earlier");
            press(d, "Command1");
            return int(QDialog::Accepted);
        });
        const Result r = openChooser(text, [&](QDialog* d) {
            auto* list = control<QListWidget>(d, "List1");
            const QString arg = action.section(' ', 1);
            if (action.startsWith("click")) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualItemRect(list->item(arg.toInt())).center());
            } else if (action.startsWith("double")) {
                const QPoint at = list->visualItemRect(list->item(arg.toInt())).center();
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
                return int(QDialog::Accepted);
            } else if (action.startsWith("keys")) {
                for (int i = 0; i < arg.toInt(); ++i)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            } else if (action.startsWith("type")) {
                type(d, "txtAnchor", arg);
            } else if (action == "cancel") {
                press(d, "Command2");
                return int(QDialog::Rejected);
            }
            press(d, "Command1");
            return int(QDialog::Accepted);
        });
        QCOMPARE(r.code, code);
        QCOMPARE(r.text, result);
    }

    void clickingAnEmptyEntryDisablesOk()
    {
        bool okEnabled = true;
        openChooser("<a name=x><a name=\"\">", [&](QDialog* d) {
            control<QListWidget>(d, "List1")->setCurrentRow(0);
            control<QListWidget>(d, "List1")->setCurrentRow(1);
            okEnabled = control(d, "Command1")->isEnabled();
            return int(QDialog::Rejected);
        });
        QVERIFY(!okEnabled);
    }
};

TW_TEST_MAIN(TestUrlBuilder)
#include "test_urlbuilder.moc"
