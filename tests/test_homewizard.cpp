// The home-page wizard (TWBHome.clsBuilder): its six stages driven through
// the dialog seam, the template list and header, the page made from a
// template, bad templates, the confirming Cancel, the components it calls,
// and the templates the program ships.
#include "tests/support/BuilderFixture.h"
#include "tests/support/FifoTrap.h"
#include "tests/support/SeamEvents.h"

#include "model/FileTypeList.h"
#include "platform/AppPaths.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTest>
#include <optional>

using namespace tw;
using tw::test::control;
using tw::test::messages;
using tw::test::press;
using tw::test::textOf;
using tw::test::type;

namespace {
// The stage shown: 1 to 6 by its frame, 0 when none or more than one shows.
int stageOf(QDialog* d)
{
    // Frame8 is stage 1 and Frame1 to Frame5 are stages 2 to 6. A second visible frame sets shown
    // to -1 and it stays there; for example, Frame8 and Frame2 both visible give 1, then -1, and
    // the function returns 0. isVisibleTo(d) checks visibility relative to the dialog itself.
    const char* frames[] = {"Frame8", "Frame1", "Frame2", "Frame3", "Frame4", "Frame5"};
    int shown = 0;
    for (int i = 0; i < 6; ++i)
        if (control(d, frames[i])->isVisibleTo(d))
            shown = shown ? -1 : i + 1;
    return std::max(shown, 0);
}

// Template names in the order the list shows them.
QStringList listed(QDialog* d)
{
    QStringList names;
    auto* list = control<QListWidget>(d, "File1");
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

// Making the match current is what makes the wizard read that template. Returns false, and leaves
// the selection as it was, when no item has exactly this name.
bool chooseTemplate(QDialog* d, const QString& name)
{
    auto* list = control<QListWidget>(d, "File1");
    const auto items = list->findItems(name, Qt::MatchExactly);
    if (items.isEmpty())
        return false;
    list->setCurrentItem(items.first());
    return true;
}

// The title, author and notes labels joined by "|", so an empty header reads "||".
QString header(QDialog* d)
{
    return control<QLabel>(d, "Label21")->text() + "|" + control<QLabel>(d, "Label22")->text() + "|"
        + control<QLabel>(d, "Label23")->text();
}

void tick(QDialog* d, const char* box) { control<QCheckBox>(d, box)->setChecked(true); }

// From stage 1 with a template chosen to stage 6.
void walkToStage6(QDialog* d)
{
    // Each button moves on one stage, taking 1 through 2 to 5 and then to 6.
    for (const char* next : {"Command26", "Command2", "Command3", "Command4", "Command7"})
        press(d, next);
}

// A header of the shipped shape: line 1 of 78 characters, then title, author, notes.
QByteArray headed(const QByteArray& title, const QByteArray& author, const QByteArray& notes, const char* eol = "\r\n")
{
    // With CR LF line ends the title starts at byte 80, since 78 + 2 = 80. The rows below use a
    // 20-character title, a 17-character author and 24-character notes, so every field fills its
    // place.
    return QByteArray(78, '=') + eol + title + eol + author + eol + notes + eol;
}
} // namespace

class TestHomeWizard : public QObject, private test::BuilderFixture {
    Q_OBJECT
public:
    // The fixture drives the TWBHome component.
    TestHomeWizard() : test::BuilderFixture("TWBHome") {}

private:
    QString appPath; // a program folder of the test's own, with Templates/

    QString templatePath(const QString& name) const { return appPath + "Templates/" + name; }
    void writeTemplate(const QString& name, const QByteArray& bytes) const { test::writeBytes(templatePath(name), bytes); }

    // Only a null path falls back to the test's program folder; callers pass their own folder to
    // test a missing template folder or the shipped program.
    Result open(const std::function<int(QDialog*)>& act, const QString& path = QString())
    {
        drive.appPath = path.isNull() ? appPath : path;
        return BuilderFixture::open(act);
    }

    // The page that `templateBytes` gives with the fields `fill` sets on stage 6.
    Result pageOf(const QByteArray& templateBytes, const std::function<void(QDialog*)>& fill)
    {
        writeTemplate("one.tpl", templateBytes);
        return open([&](QDialog* d) {
            if (!chooseTemplate(d, "one.tpl"))
                qFatal("one.tpl not listed");
            walkToStage6(d);
            fill(d);
            press(d, "Command13");
            return d->result();
        });
    }

private slots:
    void initTestCase()
    {
        // The Templates folder is made once for the whole run; cleanup deletes it after each case.
        appPath = env.root() + "program/";
        QDir().mkpath(appPath + "Templates");
    }

    void init()
    {
        startCase();
        QCOMPARE(DialogSeam::pendingAnswers(), 0);
    }

    void cleanup() { QDir(appPath + "Templates").removeRecursively(); }

    // ---- the dialog -----------------------------------------------------------

    void opensOnStage1WithNextGreyed()
    {
        // Each name tests one listing rule: mixed case, an upper-case extension, spaces with '#'
        // and an accent, a non-.tpl file and a folder whose name ends in .tpl.
        writeTemplate("b.tpl", "x");
        writeTemplate("A.TPL", "x");
        writeTemplate("a b#é.tpl", "x");
        writeTemplate("notes.txt", "x");
        QDir().mkpath(templatePath("folder.tpl"));
        QString caption, titles, labels;
        QStringList names, enabled;
        int stage = 0, readable = 0;
        open([&](QDialog* d) {
            caption = d->windowTitle() + "|" + d->objectName();
            titles = control<QLabel>(d, "lblHeader")->text() + "|" + control<QLabel>(d, "lblBuilderTitle")->text();
            stage = stageOf(d);
            names = listed(d);
            labels = header(d);
            // Odd names are read as well as listed.
            for (const QString& name : {QString("a b#é.tpl"), QString("A.TPL")})
                readable += chooseTemplate(d, name) && control<QPushButton>(d, "Command26")->isEnabled() ? 1 : 0;
            // The buttons are checked after the loop above has picked a template, which is why
            // Next (Command26) shows as enabled in the expected list.
            for (const char* b : {"Command15_4", "Command27", "Command18", "Command26", "Command16_4", "Command16_3",
                                  "Command16_2", "Command16_1", "Command16_0", "Command17", "Command13", "Command1"})
                if (control<QPushButton>(d, b)->isEnabled())
                    enabled << b;
            return int(QDialog::Rejected);
        });
        QCOMPARE(caption, QString("Home Page Wizard|Homewiz"));
        QCOMPARE(titles, QString("Tarnwick Builder|Home Page Builder"));
        QCOMPARE(stage, 1);
        // The expected order, "a b#é.tpl" before "A.TPL" before "b.tpl", is sorted without regard
        // to case, since a space sorts before '.'. notes.txt and the folder are left out.
        QCOMPARE(names, (QStringList{"a b#é.tpl", "A.TPL", "b.tpl"}));
        QCOMPARE(labels, QString("||"));
        QCOMPARE(enabled, (QStringList{"Command15_4", "Command27", "Command26", "Command13", "Command1"}));
        QCOMPARE(readable, 2);
        QVERIFY(messages().isEmpty());
    }

    // The list has the caret when the wizard opens, and no template is read
    // until the user picks one: the first, readable or not, by the Down key.
    void openingReadsNoTemplate_data()
    {
        QTest::addColumn<bool>("readable");
        QTest::newRow("first readable") << true;
        QTest::newRow("first too big to read") << false;
    }
    void openingReadsNoTemplate()
    {
        QFETCH(bool, readable);
        // 16 * 1024 * 1024 + 1 = 16,777,217 bytes, one byte over 16 MiB: the "too big to read"
        // row.
        writeTemplate("a.tpl", readable ? headed("First title         ", "Author           ", "Notes                   ")
                                        : QByteArray(16 * 1024 * 1024 + 1, 'x'));
        writeTemplate("b.tpl", headed("Second title        ", "Author           ", "Notes                   "));
        QString focus, labelsAtOpening, labelsPicked;
        int rowAtOpening = 0;
        bool nextAtOpening = true, nextPicked = false;
        QStringList shownAtOpening;
        open([&](QDialog* d) {
            auto* list = control<QListWidget>(d, "File1");
            focus = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            rowAtOpening = list->currentRow();
            labelsAtOpening = header(d);
            nextAtOpening = control<QPushButton>(d, "Command26")->isEnabled();
            shownAtOpening = messages();
            // With no current row, Down on the focused list makes row 0, "a.tpl", current, which
            // is the wizard's first read.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            labelsPicked = header(d);
            nextPicked = control<QPushButton>(d, "Command26")->isEnabled();
            return int(QDialog::Rejected);
        });
        QCOMPARE(focus, QString("File1"));
        // Row -1 means nothing is current at opening, so neither template has been read yet.
        QCOMPARE(rowAtOpening, -1);
        QCOMPARE(labelsAtOpening, QString("||"));
        QVERIFY(!nextAtOpening);
        QCOMPARE(shownAtOpening, QStringList());
        QCOMPARE(messages(), readable ? QStringList() : QStringList{"Can't open file!"});
        QCOMPARE(labelsPicked, readable ? QString("First title         |Author           |Notes                   ")
                                        : QString("||"));
        QCOMPARE(nextPicked, readable);
    }

    void missingTemplateFolderListsNothing()
    {
        // Starting with "x" shows that the handler ran and really found an empty list.
        QStringList names {"x"};
        open([&](QDialog* d) {
            names = listed(d);
            return int(QDialog::Rejected);
        }, env.root() + "nowhere/");
        QCOMPARE(names, QStringList());
        QVERIFY(messages().isEmpty());
    }

    void templateHeaderIsReadAtItsPlaces_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        // The three fields are 20, 17 and 24 characters, filling the title, author and notes
        // places exactly.
        const QByteArray t = "Twenty chars title  ", a = "Seventeen author ", n = "Twenty-four notes here  ";
        QTest::newRow("CR LF") << headed(t, a, n) + "<html>" << QString(t + "|" + a + "|" + n);
        QTest::newRow("LF") << headed(t, a, n, "\n") << QString(t + "|" + a + "|" + n);
        QTest::newRow("CR") << headed(t, a, n, "\r") << QString(t + "|" + a + "|" + n);
        // The same title given as the single Windows-1252 byte E9 and as the UTF-8 pair C3 A9 must
        // both show "é".
        QTest::newRow("Windows-1252") << headed("Caf\xe9 du monde       ", a, n) << QString("Café du monde       |" + a + "|" + n);
        QTest::newRow("UTF-8") << headed("Caf\xc3\xa9 du monde       ", a, n) << QString("Café du monde       |" + a + "|" + n);
        // 80 dashes fill the part before the title, so the next 20 characters are the title; the
        // file ends there, which leaves author and notes empty.
        QTest::newRow("100 characters") << QByteArray(80, '-') + "abcdefghijklmnopqrst" << QString("abcdefghijklmnopqrst||");
        QTest::newRow("80 characters") << QByteArray(80, '-') << QString("||");
        QTest::newRow("empty") << QByteArray() << QString("||");
        // The bytes are taken at fixed places: the title is bytes 80 to 99, giving "ti", NUL, "le"
        // and 15 bytes of 0xFF; 2 bytes are skipped; the author is bytes 102 to 118 (17 × 0xFF); 2
        // more are skipped; the notes are bytes 121 to 144 (24 × 0xFF). NULs are kept, not treated
        // as an end.
        QTest::newRow("NUL bytes") << QByteArray(80, '\0') + QByteArray("ti\0le", 5) + QByteArray(200, '\xff')
                                   << QString(QString("ti") + QChar(0) + "le" + QString(15, QChar(0xFF)) + "|"
                                              + QString(17, QChar(0xFF)) + "|" + QString(24, QChar(0xFF)));
    }
    void templateHeaderIsReadAtItsPlaces()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        writeTemplate("one.tpl", bytes);
        QString labels;
        bool nextBefore = true, nextAfter = false;
        open([&](QDialog* d) {
            nextBefore = control<QPushButton>(d, "Command26")->isEnabled();
            chooseTemplate(d, "one.tpl");
            labels = header(d);
            nextAfter = control<QPushButton>(d, "Command26")->isEnabled();
            return int(QDialog::Rejected);
        });
        QCOMPARE(labels, expected);
        // Next starts greyed and is enabled by any readable choice, even an empty file.
        QVERIFY(!nextBefore && nextAfter);
        QVERIFY(messages().isEmpty());
        // Reading the template must leave the busy state cleared.
        QVERIFY(!Busy::isBusy());
    }

    // A template gone, turned into a folder or too big when it is clicked.
    // Each click on a template reads it, the row already chosen too, once per
    // click: after "Can't open file!" the user mends the file and clicks again.
    void everyClickOnATemplateReadsIt()
    {
        // Starts one byte over 16 MiB, so the first click cannot read it.
        writeTemplate("good.tpl", QByteArray(16 * 1024 * 1024 + 1, 'x'));
        QStringList afterFirst;
        QString labels;
        bool next = false;
        open([&](QDialog* d) {
            auto* list = control<QListWidget>(d, "File1");
            const auto click = [list] {
                // A real mouse click on the row's centre in the viewport. Unlike setCurrentItem,
                // this also fires when the row is already current, which the second click needs.
                const QRect row = list->visualItemRect(list->findItems("good.tpl", Qt::MatchExactly).first());
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
            };
            click();
            afterFirst = messages();
            writeTemplate("good.tpl", headed("Mended title        ", "Author           ", "Notes                   "));
            click();
            labels = header(d);
            next = control<QPushButton>(d, "Command26")->isEnabled();
            return int(QDialog::Rejected);
        });
        QCOMPARE(afterFirst, QStringList{"Can't open file!"});
        // There is still only one message, so the second click, on the same row, read the mended
        // file.
        QCOMPARE(messages(), QStringList{"Can't open file!"});
        QCOMPARE(labels, QString("Mended title        |Author           |Notes                   "));
        QVERIFY(next);
    }

    void unreadableTemplateOnClickKeepsTheHeader_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("deleted") << "deleted";
        QTest::newRow("folder") << "folder";
        QTest::newRow("over 16 MiB") << "big";
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("device") << "device";
    }
    void unreadableTemplateOnClickKeepsTheHeader()
    {
        QFETCH(QString, damage);
        writeTemplate("good.tpl", headed("Good title          ", "Author           ", "Notes                   "));
        writeTemplate("zbad.tpl", "x");
        std::optional<test::FifoTrap> fifo;
        QString labels;
        bool next = false;
        open([&](QDialog* d) {
            // good.tpl is read first, so its header is the one that must survive. zbad.tpl was
            // listed while it was still a plain file and is then damaged in place.
            chooseTemplate(d, "good.tpl");
            QFile::remove(templatePath("zbad.tpl"));
            if (damage == "folder")
                QDir().mkpath(templatePath("zbad.tpl"));
            if (damage == "big")
                writeTemplate("zbad.tpl", QByteArray(16 * 1024 * 1024 + 1, 'x'));
            if (damage == "fifo")
                fifo.emplace(templatePath("zbad.tpl"));
            if (damage == "device")
                QFile::link("/dev/zero", templatePath("zbad.tpl"));
            chooseTemplate(d, "zbad.tpl");
            labels = header(d);
            next = control<QPushButton>(d, "Command26")->isEnabled();
            return int(QDialog::Rejected);
        });
        QCOMPARE(messages(), QStringList{"Can't open file!"});
        QCOMPARE(labels, QString("Good title          |Author           |Notes                   "));
        QVERIFY(next);
        QVERIFY(!Busy::isBusy());
        QVERIFY2(!fifo || !fifo->sprung(), "blocked on the FIFO");
    }

    void stagesWalkBothWaysKeepingEveryEntry()
    {
        // The page from this template shows the title and author typed in different stages after a
        // walk there and back.
        writeTemplate("one.tpl", "@!TITLE!@|@!AUTHOR!@");
        QList<int> stages;
        const Result r = open([&](QDialog* d) {
            chooseTemplate(d, "one.tpl");
            stages << stageOf(d);
            for (const char* next : {"Command26", "Command2", "Command3", "Command4", "Command7"}) {
                press(d, next);
                stages << stageOf(d);
            }
            type(d, "Text13", "Me");
            // Each button goes back one stage, from 6 down to 1.
            for (const char* back : {"Command14", "Command5", "Command6", "Command8", "Command25"}) {
                press(d, back);
                stages << stageOf(d);
            }
            type(d, "Text2", "Title");
            walkToStage6(d);
            press(d, "Command13");
            return d->result();
        });
        // Code 3 is what a finished page returns; the author's text gets "<BR>" added, while the
        // title does not.
        QCOMPARE(stages, (QList<int>{1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1}));
        QCOMPARE(r.code, 3);
        QCOMPARE(r.text, QString("Title|Me<BR>"));
    }

    // Enter and Escape do nothing: no button is the default, Escape does not close.
    void enterAndEscapeDoNothing()
    {
        writeTemplate("one.tpl", "x");
        bool open_ = false;
        int stage = 0;
        const Result r = open([&](QDialog* d) {
            chooseTemplate(d, "one.tpl");
            walkToStage6(d);
            type(d, "Text12", "a@b");
            // -1 is a sentinel: closing the dialog by accept or reject would change the result, so
            // -1 afterwards shows it stayed open.
            d->setResult(-1);
            QTest::keyClick(control(d, "Text12"), Qt::Key_Return);
            QTest::keyClick(control(d, "Text12"), Qt::Key_Escape);
            // Escape is sent both to the text box and to the dialog itself.
            QTest::keyClick(d, Qt::Key_Escape);
            open_ = d->result() == -1;
            stage = stageOf(d);
            press(d, "Command1");
            return d->result();
        });
        QVERIFY(open_);
        QCOMPARE(stage, 6);
        // Command1 is Cancel on stage 6 and ends with code 0.
        QCOMPARE(r.code, 0);
    }

    // ---- the page ---------------------------------------------------------------

    void everyFieldFillsItsPlaceholder_data()
    {
        QTest::addColumn<QString>("placeholder");
        // A field with "=" types its text into that box; a bare name ticks that check box.
        QTest::addColumn<QStringList>("fields"); // "Box=text" or a check box's name
        QTest::addColumn<QString>("expected");
        const QString DQ = "\"";
        QTest::newRow("title") << "@!TITLE!@" << QStringList{"Text2=My page"} << "My page";
        QTest::newRow("title empty") << "@!TITLE!@" << QStringList{} << "";
        QTest::newRow("heading") << "@!HEADING!@" << QStringList{"Text4=Hi"} << "Hi";
        // Check1 centres the heading; an empty heading gives nothing, even when centred.
        QTest::newRow("heading centred") << "@!HEADING!@" << QStringList{"Text4=Hi", "Check1"} << "<CENTER>Hi</CENTER>";
        QTest::newRow("heading empty, centred") << "@!HEADING!@" << QStringList{"Check1"} << "";
        QTest::newRow("background") << "<BODY @!BACKGROUND!@>" << QStringList{"Text1=back.gif"}
                                    << "<BODY BACKGROUND=" + DQ + "back.gif" + DQ + ">";
        QTest::newRow("background empty") << "<BODY @!BACKGROUND!@>" << QStringList{} << "<BODY >";
        QTest::newRow("picture centred") << "@!PICTURE!@" << QStringList{"Text3=logo.png", "Check2"}
                                         << "<CENTER><IMG SRC=" + DQ + "logo.png" + DQ + " BORDER=0></CENTER>";
        // Each newline in the text box becomes "<BR>", so the empty line gives two in a row.
        QTest::newRow("text") << "@!TEXT!@" << QStringList{"Text5=a\nb\n\nc"} << "a<BR>b<BR><BR>c";
        QTest::newRow("text centred") << "@!TEXT!@" << QStringList{"Text5=a\nb", "Check3"} << "<CENTER>a<BR>b</CENTER>";
        QTest::newRow("link 1") << "@!LINK1!@" << QStringList{"Text6=Home", "Text7=http://x/"}
                                << "<A HREF=" + DQ + "http://x/" + DQ + ">Home</A>";
        QTest::newRow("link 1, no URL") << "@!LINK1!@" << QStringList{"Text6=Home"} << "<A HREF=" + DQ + DQ + ">Home</A>";
        // A link without text is left out, even with a URL and centring.
        QTest::newRow("link 1, no text") << "@!LINK1!@" << QStringList{"Text7=http://x/", "Check6"} << "";
        QTest::newRow("links 2 and 3 centred") << "@!LINK2!@@!LINK3!@"
                                               << QStringList{"Text8=B", "Text9=b", "Text10=C", "Text11=c", "Check6"}
                                               << "<CENTER><A HREF=" + DQ + "b" + DQ + ">B</A></CENTER><CENTER><A HREF="
                                                      + DQ + "c" + DQ + ">C</A></CENTER>";
        QTest::newRow("e-mail") << "@!EMAIL!@" << QStringList{"Text12=me@x.org"}
                                << "E-Mail Me At : <A HREF=" + DQ + "mailto:me@x.org" + DQ + ">me@x.org</A><BR>";
        QTest::newRow("author") << "@!AUTHOR!@" << QStringList{"Text13=Ann"} << "Ann<BR>";
        QTest::newRow("author centred") << "@!AUTHOR!@" << QStringList{"Text13=Ann", "Check4"} << "<CENTER>Ann<BR></CENTER>";
        QTest::newRow("author empty, centred") << "@!AUTHOR!@" << QStringList{"Check4"} << "";
        // Check4 alone does not produce the update line; dateAndTimeAreTheLocalesWithSeconds ticks
        // Check5 as well and gets it centred.
        QTest::newRow("updated not ticked") << "@!UPDATED!@" << QStringList{"Check4"} << "";
        // Typed text goes in as typed: HTML characters are not escaped, and a typed placeholder is
        // not replaced again.
        QTest::newRow("as typed") << "@!TITLE!@/@!AUTHOR!@" << QStringList{"Text2=\"<&>\" é", "Text13=@!TITLE!@"}
                                  << "\"<&>\" é/@!TITLE!@<BR>";
        QTest::newRow("typed placeholder") << "@!TITLE!@" << QStringList{"Text2=@!TODAY!@"} << "@!TODAY!@";
        // Only the exact upper-case names are placeholders; wrong case, an inner space, an unknown
        // name or a missing "@" leave the text untouched.
        QTest::newRow("not placeholders") << "@!title!@ @! TITLE!@ @!NAME!@ @!TITLE!" << QStringList{"Text2=T"}
                                          << "@!title!@ @! TITLE!@ @!NAME!@ @!TITLE!";
        QTest::newRow("every occurrence") << "<TITLE>@!TITLE!@</TITLE><H1>@!TITLE!@</H1>@!TITLE!@"
                                          << QStringList{"Text2=T"} << "<TITLE>T</TITLE><H1>T</H1>T";
        // A bare LF and a CR LF in the template both come out as CR LF.
        QTest::newRow("template lines") << "a\nb\r\n@!TEXT!@" << QStringList{"Text5=x"} << "a\r\nb\r\nx";
        QTest::newRow("empty template") << "" << QStringList{"Text2=T"} << "";
    }
    void everyFieldFillsItsPlaceholder()
    {
        QFETCH(QString, placeholder);
        QFETCH(QStringList, fields);
        QFETCH(QString, expected);
        const Result r = pageOf(placeholder.toUtf8(), [&](QDialog* d) {
            for (const QString& f : fields) {
                // Text5 is a plain-text edit, so multi-line text is set on it directly; every
                // other box is typed into by name.
                const qsizetype eq = f.indexOf('=');
                if (eq < 0)
                    tick(d, f.toLatin1());
                else if (f.startsWith("Text5="))
                    control<QPlainTextEdit>(d, "Text5")->setPlainText(f.mid(eq + 1));
                else
                    type(d, f.left(eq).toLatin1(), f.mid(eq + 1));
            }
        });
        QCOMPARE(r.code, 3);
        QCOMPARE(r.text, expected);
    }

    void dateAndTimeAreTheLocalesWithSeconds()
    {
        // Today's date in the current locale's short format, to match both date captures.
        const QString today = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
        const Result r = pageOf("@!TODAY!@|@!UPDATED!@", [](QDialog* d) {
            tick(d, "Check5");
            tick(d, "Check4");
        });
        // Each stamp is the date, a space, then a time made of three two-digit groups separated by
        // non-digits, with seconds and an optional trailing word. The second stamp comes centred
        // after "Page Last Updated : ".
        const QRegularExpression shape("^(.+) (\\S*\\d\\d\\D\\d\\d\\D\\d\\d\\S*(?: \\S+)?)\\|<CENTER>Page Last Updated : "
                                       "(.+) (\\S*\\d\\d\\D\\d\\d\\D\\d\\d\\S*(?: \\S+)?)<BR></CENTER>$");
        const auto m = shape.match(r.text);
        QVERIFY2(m.hasMatch(), qPrintable(r.text));
        QCOMPARE(m.captured(1), today);
        QCOMPARE(m.captured(3), today);
    }

    // ---- a template that cannot be read when the page is made ------------------------

    void templateGoneBeforeFinishedKeepsStage6_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("deleted") << "deleted";
        QTest::newRow("folder") << "folder";
        QTest::newRow("over 16 MiB") << "big";
    }
    void templateGoneBeforeFinishedKeepsStage6()
    {
        QFETCH(QString, damage);
        writeTemplate("one.tpl", "@!TITLE!@");
        // What an earlier use handed back stays.
        const Result earlier = pageOf("earlier", [](QDialog*) {});
        writeTemplate("one.tpl", "@!TITLE!@");
        int stage = 0;
        QString kept;
        bool open_ = false;
        // The first run's events are cleared before the second run starts.
        DialogSeam::clearEvents();
        const Result r = open([&](QDialog* d) {
            chooseTemplate(d, "one.tpl");
            walkToStage6(d);
            type(d, "Text13", "Me");
            type(d, "Text2", "Title");
            QFile::remove(templatePath("one.tpl"));
            if (damage == "folder")
                QDir().mkpath(templatePath("one.tpl"));
            if (damage == "big")
                writeTemplate("one.tpl", QByteArray(16 * 1024 * 1024 + 1, '@'));
            // -1 is the sentinel that stays only if the failed finish leaves the dialog open.
            d->setResult(-1);
            press(d, "Command13");
            stage = stageOf(d);
            open_ = d->result() == -1;
            kept = textOf(d, "Text13") + textOf(d, "Text2");
            // Put back, "&FINISHED" now works.
            QDir(templatePath("one.tpl")).removeRecursively();
            QFile::remove(templatePath("one.tpl"));
            writeTemplate("one.tpl", "@!TITLE!@");
            press(d, "Command13");
            return d->result();
        });
        QCOMPARE(earlier.text, QString("earlier"));
        QCOMPARE(messages(), QStringList{"Can't open file!"});
        QCOMPARE(stage, 6);
        QVERIFY(open_);
        QCOMPARE(kept, QString("MeTitle"));
        QVERIFY(!Busy::isBusy());
        QCOMPARE(r.code, 3);
        QCOMPARE(r.text, QString("Title"));
    }

    void binaryTemplateIsCopiedWhole()
    {
        QByteArray bytes;
        // Every byte value from 0 to 255 comes before the placeholder, so the first character of
        // the page is NUL and at least 256 characters precede the "T".
        for (int i = 0; i < 256; ++i)
            bytes += char(i);
        const Result r = pageOf(bytes + "@!TITLE!@", [](QDialog* d) { type(d, "Text2", "T"); });
        QCOMPARE(r.code, 3);
        QVERIFY(r.text.endsWith("T"));
        QCOMPARE(r.text.at(0), QChar(0));
        QVERIFY(r.text.size() >= 256);
    }

    // ---- Cancel -----------------------------------------------------------------

    void cancelAsksOnStages1To5AfterAChange_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("asks");
        QTest::newRow("nothing") << "" << false;
        QTest::newRow("typed") << "Text1" << true;
        QTest::newRow("ticked") << "Check2" << true;
    }
    void cancelAsksOnStages1To5AfterAChange()
    {
        QFETCH(QString, edit);
        QFETCH(bool, asks);
        writeTemplate("one.tpl", "x");
        int stageAfterNo = 0;
        bool openAfterNo = false;
        QString kept;
        const Result r = open([&](QDialog* d) {
            chooseTemplate(d, "one.tpl");
            press(d, "Command26");
            press(d, "Command2");
            // Text1 is the background box on stage 3, the stage reached by the two presses above.
            if (edit == "Text1")
                QTest::keyClicks(control(d, "Text1"), "b");
            if (edit == "Check2")
            {
                // On the box itself: the row is wider than its box and caption.
                QWidget* box = control(d, "Check2");
                // x = 6 hits the check box's indicator, since a click elsewhere on the wider row
                // could miss the box.
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
            }
            int finishedCount = 0;
            // Counts finished signals; zero when the callback runs shows the dialog had not closed
            // at that point.
            QObject::connect(d, &QDialog::finished, d, [&] { ++finishedCount; });
            pressConfirming(d, "Command15_0", asks, [&] {
                openAfterNo = finishedCount == 0;
                stageAfterNo = stageOf(d);
                kept = textOf(d, "Text1");
            });
            return d->result();
        });
        QCOMPARE(r.code, 0);
        if (asks) {
            // The question is shown twice; the first answer left the dialog open on stage 3 with
            // the edit kept, and the run still ends with code 0.
            QCOMPARE(messages(), QStringList(2, "Quit Home Page Builder ?"));
            QVERIFY(openAfterNo);
            QCOMPARE(stageAfterNo, 3);
            QCOMPARE(kept, edit == "Text1" ? QString("b") : QString());
        } else {
            QVERIFY(messages().isEmpty());
        }
    }

    void stage6CancelClosesAtOnceAfterAnEarlierPage()
    {
        // A page is made first, so this stage 6 Cancel follows an earlier finished page.
        pageOf("page", [](QDialog*) {});
        writeTemplate("one.tpl", "x");
        const Result r = open([](QDialog* d) {
            chooseTemplate(d, "one.tpl");
            walkToStage6(d);
            // Even with an edit on stage 6, Cancel closes at once without asking.
            type(d, "Text12", "changed");
            press(d, "Command1");
            return d->result();
        });
        QCOMPARE(r.code, 0);
        QVERIFY(messages().isEmpty());
    }

    // ---- the components it calls ------------------------------------------------

    void addressButtonsFillTheirField_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("passed"); // the texts the component got
        // URL buttons call openBuilder and get empty texts; the S buttons call openPicker and get
        // the box's current text, "old".
        QTest::newRow("background URL") << "Command20" << "Text1" << "openBuilder" << "";
        QTest::newRow("picture S") << "Command29" << "Text3" << "openPicker" << "old";
        QTest::newRow("link 1 URL") << "Command22" << "Text7" << "openBuilder" << "";
        QTest::newRow("link 2 S") << "Command31" << "Text9" << "openPicker" << "old";
        QTest::newRow("link 3 S") << "Command32" << "Text11" << "openPicker" << "old";
        QTest::newRow("link 3 URL") << "Command24" << "Text11" << "openBuilder" << "";
    }
    void addressButtonsFillTheirField()
    {
        QFETCH(QString, button);
        QFETCH(QString, box);
        QFETCH(QString, member);
        QFETCH(QString, passed);
        useComponents({"TWBURL", "TWURLMAN"});
        script(2, "http://new/");
        const Result r = pageOf("@!BACKGROUND!@", [&](QDialog* d) {
            type(d, box.toLatin1(), "old");
            press(d, button.toLatin1());
        });
        QVERIFY(Components::value(recorder().get(), "calls").toStringList().contains(member));
        QCOMPARE(recordedArgument("setAppPath"), appPath);
        QCOMPARE(recordedArgument("setAllText"), passed);
        QCOMPARE(recordedArgument("setSelectedText"), passed);
        // The template has only the background placeholder, so only the Text1 rows can be seen in
        // the page.
        if (box == "Text1")
            QCOMPARE(r.text, QString("BACKGROUND=\"http://new/\""));
    }

    // The file chooser links the chosen file; it starts in the active
    // document's folder, else the side bar's work folder, else home, never
    // in the program folder.
    void fileButtonsPutALinkToTheChosenFile_data()
    {
        QTest::addColumn<bool>("document");
        QTest::addColumn<bool>("workFolder");
        QTest::addColumn<QString>("start");
        QTest::newRow("nothing known") << false << false << "home";
        QTest::newRow("side bar folder") << false << true << "work";
        QTest::newRow("document folder") << true << true << "document";
    }
    void fileButtonsPutALinkToTheChosenFile()
    {
        QFETCH(bool, document);
        QFETCH(bool, workFolder);
        QFETCH(QString, start);
        const QMap<QString, QString> folders{{"home", AppPaths::homePath()},
                                             {"work", env.root() + "work/"},
                                             {"document", env.root() + "docs/"}};
        QDir().mkpath(folders["work"]);
        QDir().mkpath(folders["document"]);
        workFolders().htmlFolder = workFolder ? folders["work"] : QString();
        const QString documentFolder = document ? folders["document"] : QString();
        workFolders().documentFolder = [documentFolder] { return documentFolder; };
        // Resets the shared work folders when the case ends, including when a QCOMPARE returns
        // early.
        const auto reset = qScopeGuard([] { workFolders() = WorkFolders{}; });

        useComponents({"TWcomdlg"});
        scriptFileChoice("/pics/my logo#1.png");
        const Result r = pageOf("@!PICTURE!@", [](QDialog* d) { press(d, "Command9"); });
        // The chosen path is percent-encoded in the link: the space becomes %20 and '#' becomes
        // %23.
        QCOMPARE(r.text, QString("<IMG SRC=\"/pics/my%20logo%231.png\" BORDER=0>"));
        const QStringList args = recordedArgument("fileopen").split(", ");
        // The first three arguments are the prompt, the filter and the start folder picked for
        // this row; the last is checked against "7172" as recorded.
        QCOMPARE(args.mid(0, 3), (QStringList{"File ?", "All Files (*.*)|*.*", folders[start]}));
        QCOMPARE(args.last(), QString("7172"));
    }

    void nestedFailuresLeaveTheFieldAsItWas_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("URL builder missing") << "TWBURL" << "Command20" << 2 << "Error can not open `TWBURL.DLL`";
        QTest::newRow("URL builder answers 3") << "" << "Command20" << 3 << "Don't Know What to Do with Builder Return!";
        QTest::newRow("URL builder answers 0") << "" << "Command20" << 0 << "";
        QTest::newRow("stored URLs missing") << "TWURLMAN" << "Command28" << 2 << "Error can not open `TWURLMAN.DLL`";
        QTest::newRow("stored URLs answer 1") << "" << "Command28" << 1 << "Don't Know What to Do with Builder Return!";
        QTest::newRow("file dialog missing") << "TWcomdlg" << "Command21" << 0 << "Can't Open 'TWcomdlg.dll'";
        QTest::newRow("file dialog cancelled") << "" << "Command21" << 0 << "";
    }
    void nestedFailuresLeaveTheFieldAsItWas()
    {
        QFETCH(QString, missing);
        QFETCH(QString, button);
        QFETCH(int, code);
        QFETCH(QString, message);
        QStringList doubles = {"TWBURL", "TWURLMAN", "TWcomdlg", "TWhelp"};
        // Every double is installed except the one the row names as missing; rows with an empty
        // name keep all of them and script the answer instead.
        doubles.removeAll(missing);
        useComponents(doubles);
        script(code, "http://x/");
        writeTemplate("one.tpl", "x");
        QString kept;
        int stage = 0;
        open([&](QDialog* d) {
            chooseTemplate(d, "one.tpl");
            press(d, "Command26");
            press(d, "Command2");
            type(d, "Text1", "keep.gif");
            press(d, button.toLatin1());
            kept = textOf(d, "Text1");
            stage = stageOf(d);
            return int(QDialog::Rejected);
        });
        QCOMPARE(kept, QString("keep.gif"));
        // Whatever fails, the wizard stays on stage 3 with the typed background kept.
        QCOMPARE(stage, 3);
        QCOMPARE(messages(), message.isEmpty() ? QStringList() : QStringList{message});
        QVERIFY(!Busy::isBusy());
    }

    void helpOpensPage285()
    {
        useComponents({"TWhelp"});
        open(pressing({"Command27"}));
        // The first argument to openHtmlHelp is the page 285.htm under the program folder's help
        // directory.
        QCOMPARE(recordedArgument("openHtmlHelp").section(", ", 0, 0), appPath + "help/285.htm");
        // With no components at all, the same press reports that the help component cannot be
        // opened.
        useComponents();
        open(pressing({"Command27"}));
        QCOMPARE(messages().last(), QString("Error can not open `TWhelp.DLL`"));
    }

    // ---- the shipped templates --------------------------------------------------

    void shippedTemplatesHaveTheirHeaderInPlace_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("business") << "business.tpl" << "Business Home Page  |Tarnwick         |Company page with links ";
        QTest::newRow("links") << "links.tpl" << "Links Page          |Tarnwick         |Three links to the front";
        QTest::newRow("personal") << "personal.tpl" << "Personal Home Page  |Tarnwick         |Heading, picture, text  ";
        QTest::newRow("plain") << "plain.tpl" << "Plain Page          |Tarnwick         |Everything, no styling  ";
    }
    void shippedTemplatesHaveTheirHeaderInPlace()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        const QString program = QStringLiteral(TW_PROGRAM_DIR);
        const QByteArray bytes = test::bytesOf(program + "Templates/" + name);
        // In each shipped file the first line ends at byte 78 and is the start of an HTML comment,
        // so title, author and notes sit at bytes 80, 102 and 121, as in headed(). The comment
        // closes at byte 147.
        QCOMPARE(bytes.indexOf("\r\n"), 78);
        QVERIFY(bytes.startsWith("<!--"));
        for (int at : {78, 100, 119})
            QCOMPARE(bytes.mid(at, 2), QByteArray("\r\n"));
        QCOMPARE(bytes.mid(145, 5), QByteArray("\r\n-->"));
        QCOMPARE(bytes.count("\n"), bytes.count("\r\n"));
        // Each of the twelve placeholders the wizard fills appears in every shipped template.
        for (const char* p : {"TITLE", "TODAY", "HEADING", "BACKGROUND", "PICTURE", "TEXT", "UPDATED", "EMAIL", "LINK1",
                              "LINK2", "LINK3", "AUTHOR"})
            QVERIFY2(bytes.contains(QByteArray("@!") + p + "!@"), p);
        QString labels;
        QStringList names;
        // The wizard is opened on the real program folder, so it lists the shipped templates.
        open([&](QDialog* d) {
            names = listed(d);
            chooseTemplate(d, name);
            labels = header(d);
            return int(QDialog::Rejected);
        }, program);
        QVERIFY(names.contains(name));
        QCOMPARE(labels, expected);
    }
};

TW_TEST_MAIN(TestHomeWizard)
#include "test_homewizard.moc"
