// A double quote typed into a value that a builder writes inside double quotes
// must not end the value early: each builder, worked as a user works it, hands
// back the quote as an entity there and everything else as typed.
#include "tests/support/BuilderFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

using namespace tw;

namespace {
// A home page template: the shipped header, then a body using the quoted slots.
const QByteArray kTemplate = QByteArray(78, '=')
    + "\r\nQuotes\r\nAuthor\r\nNotes\r\n<BODY @!BACKGROUND!@>|@!PICTURE!@|@!EMAIL!@|@!LINK1!@";

// One step of the user: "Box=text" types into a text or combo box, "File1:name"
// picks a list row, a bare name presses that button.
void act(QDialog* d, const QString& step)
{
    const qsizetype eq = step.indexOf('=');
    if (const qsizetype colon = step.indexOf(':'); colon > 0 && (eq < 0 || colon < eq)) {
        auto* list = test::control<QListWidget>(d, step.left(colon).toLatin1());
        // The row must match the text after the colon exactly; "File1:q.tpl" selects the row
        // reading "q.tpl" in the list named File1.
        list->setCurrentItem(list->findItems(step.mid(colon + 1), Qt::MatchExactly).value(0));
        return;
    }
    // With neither a leading colon nor an '=', the whole step is a button name, as in "Command3".
    if (eq < 0) {
        test::press(d, step.toLatin1());
        return;
    }
    // The value is everything after the first '=', so later '=' signs stay in the typed text.
    QWidget* w = test::control(d, step.left(eq).toLatin1());
    if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setEditText(step.mid(eq + 1));
    else if (auto* box = qobject_cast<QPlainTextEdit*>(w))
        box->setPlainText(step.mid(eq + 1));
    else
        qobject_cast<QLineEdit*>(w)->setText(step.mid(eq + 1));
}
} // namespace

// The fixture supplies env, drive, useBuilder and open; every data row below runs against it, with
// the state cleared in init.
class TestBuilderQuotes : public QObject, private test::BuilderFixture {
    Q_OBJECT
public:
    TestBuilderQuotes() : test::BuilderFixture(QString(), "<p>doc</p>", "sel") {}

private:
    // The program folder that each row hands to the builder as its application path, so the home
    // page builder can reach Templates/q.tpl under it.
    QString programFolder;

private slots:
    void initTestCase()
    {
        // The template is written once, before the first row, under the fixture's environment
        // root.
        programFolder = env.root() + QStringLiteral("program/");
        test::writeBytes(programFolder + QStringLiteral("Templates/q.tpl"), kTemplate);
    }
    void init()
    {
        // The dialog events and the busy state are cleared before each row, so a message or busy
        // mark from one builder cannot show up in the next row.
        DialogSeam::clearEvents();
        Busy::clear();
    }

    void quoteInAQuotedValueIsAnEntity_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("code");
        // The code column is the result that the dialog hands back after the last step.
        QTest::addColumn<QStringList>("written"); // each found in the markup as it stands

        // Only the double quote turns into an entity; in the ALT value, "<&>" stays as typed.
        QTest::newRow("image") << "TWBIMAGE"
                               << QStringList{"Text2=x\".htm", "Text8=a\"b.png", "Text1=lo\"w", "Text3=say \"hi\" <&>",
                                              "Command3"}
                               << 2
                               << QStringList{"<A HREF=\"x&quot;.htm\"><IMG SRC=\"a&quot;b.png\" LOWSRC=\"lo&quot;w\" "
                                              "ALT=\"say &quot;hi&quot; <&>\"></A>"};
        // The link text sits outside any attribute, so its quotes stay raw while the href, TARGET
        // and NAME values get &quot;.
        QTest::newRow("link") << "TWBLINK"
                              << QStringList{"Text1=a\"b.htm", "Combo1=t\"", "Text3=n\"m", "Text2=say \"hi\"", "Command3"}
                              << 2
                              << QStringList{"<a href=\"a&quot;b.htm\" TARGET=\"t&quot;\" NAME=\"n&quot;m\">say \"hi\"</a>"};
        // The title is element content, so "My \"frames\"" stays unchanged; only the frame NAME
        // attribute escapes its quote.
        QTest::newRow("frame set") << "TWBFrame" << QStringList{"Text1=My \"frames\"", "txtName_0=F\"1", "Command1"} << 3
                                   << QStringList{"<title>My \"frames\"</title>", "<FRAME NAME=\"F&quot;1\" SCROLLING=\""};
        QTest::newRow("form") << "TWBForm"
                              << QStringList{"txtFormName=f\"1", "Text7=/cgi\"x", "Command22", "Text1=n\"m", "Text2=v\"l",
                                             "Command17", "Command3"}
                              << 2
                              << QStringList{"<FORM NAME=\"f&quot;1\"", " ACTION=\"/cgi&quot;x\"",
                                             " NAME=\"n&quot;m\" TYPE=\"TEXT\" VALUE=\"v&quot;l\">"};
        QTest::newRow("sound") << "TWSound" << QStringList{"Text1=a\"b.wav", "Command1"} << 2
                               << QStringList{"<BGSOUND SRC=\"a&quot;b.wav\" LOOP="};
        // The e-mail address shows both rules at once: "m&quot;e@x" inside the quoted href, and
        // "m\"e@x" as the visible text after it.
        QTest::newRow("home page")
            << "TWBHome"
            << QStringList{"File1:q.tpl", "Command26", "Command2", "Command3", "Command4", "Command7", "Text1=b\"g.gif",
                           "Text3=p\"c.png", "Text12=m\"e@x", "Text6=\"Home\"", "Text7=http://x/\"y", "Command13"}
            << 3
            << QStringList{"<BODY BACKGROUND=\"b&quot;g.gif\">|<IMG SRC=\"p&quot;c.png\" BORDER=0>|E-Mail Me At : "
                           "<A HREF=\"mailto:m&quot;e@x\">m\"e@x</A><BR>|<A HREF=\"http://x/&quot;y\">\"Home\"</A>"};
    }
    void quoteInAQuotedValueIsAnEntity()
    {
        QFETCH(QString, library);
        QFETCH(QStringList, steps);
        QFETCH(int, code);
        QFETCH(QStringList, written);
        // Every library, the sound one included, is opened through its clsBuilder class.
        useBuilder(library + QStringLiteral(".clsBuilder"));
        drive.appPath = programFolder;

        // The steps run inside the open dialog; the dialog's own result becomes r.code.
        const Result r = open([&](QDialog* d) {
            for (const QString& step : steps)
                act(d, step);
            return d->result();
        });
        QCOMPARE(r.code, code);
        // On a miss, the whole produced text is printed, so the missing piece can be found by eye.
        for (const QString& part : written)
            QVERIFY2(r.text.contains(part), qPrintable(r.text));
    }
};

QTEST_MAIN(TestBuilderQuotes)
#include "test_builderquotes.moc"
