// Completion while a tag is typed: the tip from the tag table, the attribute
// pick list, the tag check and the automatic closing tag, and typed text
// that no lookup may choke on.
#include "tests/support/TestEnv.h"
#include "tests/support/ShellRun.h"
#include "tests/support/TextFit.h"

#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "editor/TagCommands.h"
#include "editor/TagCompletion.h"
#include "platform/DialogSeam.h"
#include "model/Options.h"
#include "shell/MainWindow.h"
#include "shell/Startup.h"
#include "model/TagDatabase.h"

#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

using namespace tw;

class TestCompletion : public QObject {
    Q_OBJECT
    test::TestEnv env;
    test::ShellFixture shell;
    DocumentWindow* w = nullptr;
    TagCompletion* c = nullptr;

    void type(const QString& text)
    {
        for (QChar ch : text)
            QTest::keyClick(w->txtTextNew, ch.toLatin1());
    }
    void key(Qt::Key k) { QTest::keyClick(w->txtTextNew, k); }
    // Text with keys among it: \t Tab, \r Enter, \x1b Esc, \b Backspace,
    // \x02 Left, \x01 Home, \x03 Down; text between two \x16 is put in
    // at the caret at once, as a paste.
    void typeKeys(const QString& keys)
    {
        static const QHash<char16_t, Qt::Key> special{
            {u'\t', Qt::Key_Tab},    {u'\x1b', Qt::Key_Escape}, {u'\b', Qt::Key_Backspace}, {u'\x02', Qt::Key_Left},
            {u'\x01', Qt::Key_Home}, {u'\r', Qt::Key_Return},   {u'\x03', Qt::Key_Down}};
        const QStringList pieces = keys.split(u'\x16');
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i % 2 == 1) {
                const TextPos at = w->txtTextNew->caret();
                w->txtTextNew->insert(at.column, at.line, pieces.at(i));
                continue;
            }
            for (QChar ch : pieces.at(i)) {
                if (const auto k = special.constFind(ch.unicode()); k != special.cend())
                    key(*k);
                else
                    QTest::keyClick(w->txtTextNew, ch.toLatin1());
            }
        }
    }
    static QString pasted(const QString& text) { return QString(text).remove(u'\x16'); }
    QString text() const { return w->txtTextNew->text(); }
    // A value's worth of tags: more than any count of tags back from the
    // caret could reach past.
    static QString manyTags() { return QStringLiteral("<b>x</b>").repeated(40); }
    QString status() const { return shell->mainWindow()->statusText().trimmed(); }
    QStringList rows() const
    {
        QStringList out;
        for (int i = 0; i < c->attributes()->topLevelItemCount(); ++i)
            out << c->attributes()->topLevelItem(i)->text(0);
        return out;
    }
    QString selectedRow() const
    {
        QTreeWidgetItem* item = c->attributes()->currentItem();
        return item ? item->text(0) : QString();
    }

private slots:
    void init()
    {
        QVERIFY(shell.start({.scripted = true, .shown = true}));
        Options o = optionsStore().options();
        o.autoSuggest = true;
        o.autoCheckTags = true;
        o.autoCloseTags = false;
        optionsStore().setOptions(o);
        optionsStore().setCapitalTags(false);
        w = newDocumentWindow();
        c = tagCompletion(w);
        QVERIFY(c);
        w->txtTextNew->setFocus();
    }

    void cleanup()
    {
        shell.end();
    }

    void typedPrefixSuggestsATag()
    {
        const std::optional<TagRecord> first = shell->tagDatabase()->findFirstTag(QStringLiteral("ta"));
        QVERIFY(first);
        type(QStringLiteral("<ta"));
        QCOMPARE(w->FHTMLTAG, QStringLiteral("<ta"));
        QVERIFY(c->tipShown());
        QCOMPARE(c->Maybeehtml, first->tagName.toLower());
        QCOMPARE(c->insrthtml()->text(), c->Maybeehtml + " - (" + first->description.value_or("") + ")");

        // Upper case while the tag case is.
        key(Qt::Key_Escape);
        optionsStore().setCapitalTags(true);
        type(QStringLiteral(" <ta"));
        QCOMPARE(c->Maybeehtml, first->tagName.toUpper());
    }

    void tabAcceptsTheSuggestionAndListsTheAttributes()
    {
        type(QStringLiteral("<ta"));
        key(Qt::Key_Tab);
        QCOMPARE(text(), QStringLiteral("<table "));
        QCOMPARE(w->txtTextNew->caret(), (TextPos{7, 0}));
        QCOMPARE(c->THTMLCODE, QStringLiteral("table"));
        QVERIFY(c->pickListShown());
        QVERIFY(!c->tipShown());

        // Every attribute of the table, in table order, the default selected.
        QStringList expected;
        QString defaultRow;
        for (const AttributeRecord& a : shell->tagDatabase()->attributes(QStringLiteral("table"))) {
            expected << a.attribute.toLower();
            if (a.isDefault)
                defaultRow = a.attribute.toLower();
        }
        QCOMPARE(rows(), expected);
        QCOMPARE(selectedRow(), defaultRow);
        QTreeWidgetItem* bgcolor = c->attributes()->findItems("bgcolor", Qt::MatchExactly).value(0);
        QVERIFY(bgcolor);
        QCOMPARE(bgcolor->data(0, Qt::UserRole).toString(), QStringLiteral("a4"));
        QCOMPARE(bgcolor->text(1), QStringLiteral("=\""));
        // Every name with its picture and every "equals" text fits: nothing scrolls sideways.
        QCOMPARE(test::listFitProblems(c->attributes()), QStringList());
        QVERIFY(!c->attributes()->horizontalScrollBar()->isVisibleTo(c->attributes()));

        // A typed prefix selects the first attribute that begins with it;
        // one that begins none hides the list until it is taken back.
        type(QStringLiteral("Ce"));
        QCOMPARE(selectedRow(), QStringLiteral("cellpadding"));
        type(QStringLiteral("q"));
        QVERIFY(!c->pickListShown());
        key(Qt::Key_Backspace);
        QVERIFY(c->pickListShown());
        QCOMPARE(selectedRow(), QStringLiteral("cellpadding"));
        key(Qt::Key_Down);
        QCOMPARE(selectedRow(), QStringLiteral("cellspacing"));
        key(Qt::Key_Return);
        QCOMPARE(text(), QStringLiteral("<table cellspacing="));
        QVERIFY(!c->pickListShown());
        QCOMPARE(w->record2, false);
        QCOMPARE(w->FHTMLTAG, QStringLiteral("<table cellspacing="));
    }

    // A list offers names only: once the word typed holds what no name
    // holds, or begins no name, it hides and Enter and Tab type as typed.
    // They type as typed too while nothing was typed since a list opened,
    // unless an entry was chosen with the arrow keys. "\r" is Enter, "\t"
    // Tab, "\x03" Down.
    void keysTypeAsTypedOnceNoNameIsBeingTyped_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        QTest::newRow("value, Enter, next attribute")
            << "<p id=\"a\"\rclass=\"b\">Hi" << "<p id=\"a\"\nclass=\"b\">Hi";
        QTest::newRow("value, Tab, next attribute")
            << "<img src=\"b.png\"\talt=\"y\">" << "<img src=\"b.png\"\talt=\"y\">";
        QTest::newRow("a name no entry begins") << "<p data-note\r" << "<p data-note\n";
        QTest::newRow("unquoted value, Tab") << "<td width=5\t" << "<td width=5\t";
        QTest::newRow("self-closing slash, Enter") << "<br clear/\r" << "<br clear/\n";
        QTest::newRow("a word of a quoted value") << "<p title=\"a cl\"\r" << "<p title=\"a cl\"\n";
        // The caret left the name (Home): nothing there to complete.
        QTest::newRow("tag name, Home, Tab") << "<ta\x01\t" << "\t<ta";
        QTest::newRow("attribute list, Home, Enter") << "<p \x01\r" << "\n<p ";
        QTest::newRow("nor after that") << "<table \x01\r\bc" << "c<table ";
        // One attribute a line: Enter or Tab right after a blank.
        QTest::newRow("blank, Enter, next attribute") << "<p id=\"a\" \rclass=\"b\">" << "<p id=\"a\" \nclass=\"b\">";
        QTest::newRow("blank, Enter, closing slash")
            << "<img src=\"a.png\" alt=\"\" \r/>" << "<img src=\"a.png\" alt=\"\" \n/>";
        QTest::newRow("tag name, blank, Enter") << "<td \r" << "<td \n";
        QTest::newRow("tag name, blank, Tab") << "<td \tid=x" << "<td \tid=x";
        QTest::newRow("no entry selected, Down, Enter") << "<td \x03\r" << "<td \n";
        QTest::newRow("accepted tag name, Tab") << "<ta\t\t" << "<table \t";
        QTest::newRow("<, Tab") << "<\t" << "<\t";
        // Chosen with an arrow key, the entry is taken.
        QTest::newRow("blank, Enter, blank, Down, Enter")
            << "<p id=\"a\" \r \x03\r" << "<p id=\"a\" \n class=\"";
    }
    void keysTypeAsTypedOnceNoNameIsBeingTyped()
    {
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        typeKeys(keys);
        QCOMPARE(text(), expected);
        QVERIFY(!c->picklist()->isVisible());
        QVERIFY(!c->quickhtml()->isVisible());
    }

    // Acceptance replaces the name being typed and nothing before it.
    void acceptanceReplacesOnlyTheTypedName()
    {
        type(QStringLiteral("<p id=\"a\" "));
        QVERIFY(c->picklist()->isVisible());
        type(QStringLiteral("cl"));
        QVERIFY(c->picklist()->isVisible());
        QCOMPARE(selectedRow(), QStringLiteral("class"));
        key(Qt::Key_Return);
        QCOMPARE(text(), QStringLiteral("<p id=\"a\" class=\""));
        // A name typed past what any entry begins with, then taken back.
        type(QStringLiteral("x\" "));
        type(QStringLiteral("tix"));
        QVERIFY(!c->picklist()->isVisible());
        key(Qt::Key_Backspace);
        QVERIFY(c->picklist()->isVisible());
        QCOMPARE(selectedRow(), QStringLiteral("title"));
        key(Qt::Key_Tab);
        QCOMPARE(text(), QStringLiteral("<p id=\"a\" class=\"x\" title=\""));
    }

    // The list follows the tag as it reads: an apostrophe in an unquoted
    // value opens no quote, and a "<" or ">" inside a quoted value is the
    // value's, so the tag is still being typed after it.
    void attributeListFollowsTheReading_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("selected");
        QTest::newRow("apostrophe in an unquoted value") << "<img alt=O'Neil s" << "sizes";
        QTest::newRow("> in a quoted value") << "<p title=\"x > y\" c" << "class";
        QTest::newRow("< in a quoted value") << "<p title=\"a <b\" c" << "class";
        QTest::newRow("php in a quoted value") << "<p title=\"<?= $t ?>\" i" << "id";
        QTest::newRow("many tags in a pasted value") << "<p title=\x16\"" + manyTags() + "\"\x16 c" << "class";
    }
    void attributeListFollowsTheReading()
    {
        QFETCH(QString, keys);
        QFETCH(QString, selected);
        typeKeys(keys);
        QVERIFY(c->picklist()->isVisible());
        QCOMPARE(selectedRow(), selected);
        key(Qt::Key_Tab);
        QCOMPARE(text(), pasted(keys).chopped(1) + selected + "=\"");
    }

    void spaceAfterAKnownTagShowsTheListAndEscHidesIt()
    {
        type(QStringLiteral("<td "));
        QVERIFY(c->pickListShown());
        QCOMPARE(c->THTMLCODE, QStringLiteral("td"));
        key(Qt::Key_Backspace);
        QVERIFY(!c->pickListShown());
        QCOMPARE(w->record, true);
        type(QStringLiteral(" "));
        QVERIFY(c->pickListShown());
        key(Qt::Key_Escape);
        QVERIFY(!c->pickListShown());
        QCOMPARE(w->record, false);
        QCOMPARE(text(), QStringLiteral("<td "));
    }

    void closingTag_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("autoClose");
        QTest::addColumn<bool>("autoCheck");
        QTest::addColumn<bool>("capital");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("caretColumn");
        QTest::addColumn<QString>("message");
        QTest::newRow("closed and checked") << "<table>" << true << true << false << "<table></table>" << 7
                                            << " Tag 'TABLE (Table)' OK";
        QTest::newRow("closed in the tag case, not checked")
            << "<table>" << true << false << true << "<table></TABLE>" << 7 << "";
        QTest::newRow("not closed when off") << "<table>" << false << true << false << "<table>" << 7
                                             << " Tag 'TABLE (Table)' OK";
        QTest::newRow("no closing tag for br") << "<br>" << true << true << false << "<br>" << 4
                                               << " Tag 'BR (Line break)' OK";
        QTest::newRow("attributes, blank before the end")
            << "<table border=1 >" << true << true << false << "<table border=1 ></table>" << 17
            << " Tag 'TABLE (Table)' OK";
        QTest::newRow("unknown tag") << "<zzz>" << true << true << false << "<zzz>" << 5 << " Tag 'ZZZ' not found!";
        QTest::newRow("end tag typed by hand") << "</td>" << true << true << false << "</td>" << 5
                                               << " Tag '/TD (Table data cell)' OK";
        QTest::newRow("comment not checked") << "<!zzz>" << true << true << false << "<!zzz>" << 6 << "";
    }
    void closingTag()
    {
        QFETCH(QString, typed);
        QFETCH(bool, autoClose);
        QFETCH(bool, autoCheck);
        QFETCH(bool, capital);
        QFETCH(QString, expected);
        QFETCH(int, caretColumn);
        QFETCH(QString, message);
        tw::optionsStore().update([&](tw::Options& o) { o.autoCloseTags = autoClose; });
        tw::optionsStore().update([&](tw::Options& o) { o.autoCheckTags = autoCheck; });
        optionsStore().setCapitalTags(capital);
        shell->mainWindow()->showStatus(QString(), StatusKind::Plain);
        type(typed);
        QCOMPARE(text(), expected);
        QCOMPARE(w->txtTextNew->caret(), (TextPos{caretColumn, 0}));
        QCOMPARE(status(), message.trimmed());
        QCOMPARE(w->record, false);
    }

    // With Auto Close Tags on, the tag a ">" closes is read from the
    // document, and a closing tag typed by hand takes the place of the one
    // put in for it.
    void automaticClosingTags_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("caretColumn");
        QTest::addColumn<QString>("message");
        QTest::newRow("typed closing tags replace the automatic ones")
            << "<tr><td>cell</td></tr>" << "<tr><td>cell</td></tr>" << 22 << " Tag '/TR (Table row)' OK";
        QTest::newRow("letter case aside") << "<b>x</B>" << "<b>x</B>" << 8 << " Tag '/B (Bold text)' OK";
        QTest::newRow("the user's own closing tag stays")
            << "x</b>\x02\x02\x02\x02</b>" << "x</b></b>" << 5 << " Tag '/B (Bold text)' OK";
        // "<table " makes "/table" pending again; "</t" offers it.
        QTest::newRow("the accepted suggestion replaces it too")
            << "<table>x<table \b\b\b\b\b\b\b</t\t" << "<table>x</table>" << 16 << " Tag 'TABLE (Table)' OK";
        // "<str", Tab gives "<strike ", which completion remembers.
        QTest::newRow("the name is the document's, not the completion's")
            << "<str\t\x1b\b\b\b\b\b\b\bstrong>strong" << "<strong>strong" << 14
            << " Tag 'STRONG (Strongly emphasised text)' OK";
        // The blank after an accepted name is for an attribute: a ">" right
        // after it takes its place.
        QTest::newRow("no blank before >") << "<stro\t\x1b>x" << "<strong>x</strong>" << 9
                                           << " Tag 'STRONG (Strongly emphasised text)' OK";
        QTest::newRow("the blank before an attribute stays") << "<stro\t\x1bid=a>" << "<strong id=a></strong>" << 13
                                                             << " Tag 'STRONG (Strongly emphasised text)' OK";
        QTest::newRow("a > in text checks nothing") << "<b>a > b" << "<b>a > b</b>" << 8 << " Tag 'B (Bold text)' OK";
        // Server code's ">" closes no tag; the tag it stands in is the one
        // a ">" after it closes.
        QTest::newRow("php in a value") << "<b title=\"<?php echo $t; ?>\">x" << "<b title=\"<?php echo $t; ?>\">x</b>"
                                        << 30 << " Tag 'B (Bold text)' OK";
        QTest::newRow("a > in php checks nothing") << "<?php if ($a > 1) ?>" << "<?php if ($a > 1) ?>" << 20 << "";
        // A ">" inside a quoted value or server code closes nothing; the
        // ">" that ends the tag does.
        QTest::newRow("php's ?> in a quoted value")
            << "<li class=\"<?= $n > 1 ? \"items\" : \"item\" ?>\">Bread</li>"
            << "<li class=\"<?= $n > 1 ? \"items\" : \"item\" ?>\">Bread</li>" << 55 << " Tag '/LI (List item)' OK";
        QTest::newRow("php in a quoted value, no quotes of its own")
            << "<li class=\"<?= $n > 1 ? $a : $b ?>\">x" << "<li class=\"<?= $n > 1 ? $a : $b ?>\">x</li>" << 37
            << " Tag 'LI (List item)' OK";
        QTest::newRow("a > in a quoted value") << "<p title=\"a >" << "<p title=\"a >" << 13 << "";
        // However many tags a value or server code holds, the ">" after
        // it closes the tag they stand in.
        const QString inValue = "<p title=\x16\"" + manyTags() + "\"\x16>x";
        QTest::newRow("many tags in a pasted value")
            << inValue << pasted(inValue) + "</p>" << int(pasted(inValue).size()) << " Tag 'P (Paragraph)' OK";
        const QString inPhp = "<li \x16<?php echo '" + manyTags() + "'; ?>\x16>x";
        QTest::newRow("many tags in pasted php")
            << inPhp << pasted(inPhp) + "</li>" << int(pasted(inPhp).size()) << " Tag 'LI (List item)' OK";
        QTest::newRow("a > in a single-quoted value, more attributes")
            << "<p title='a > b' id=x" << "<p title='a > b' id=x" << 21 << "";
        // Typed key by key, the quote stays open to the caret: the tags
        // after the value's first ">" are its text too.
        QTest::newRow("tags typed in a value") << "<p title=\"<b>x</b> <i>y" << "<p title=\"<b>x</b> <i>y" << 23 << "";
        // A tag typed in the text of a script, a textarea or a title is
        // text: it closes nothing and is not checked; the element's own end
        // tag typed by hand still takes the place of the one put in.
        const QString script = "<script>var s = \"<div>\";</script>";
        QTest::newRow("a tag in a script's string")
            << script << script << int(script.size()) << " Tag '/SCRIPT (Script code, or a link to a script file)' OK";
        QTest::newRow("a tag in a textarea") << "<textarea>Use <b>x" << "<textarea>Use <b>x</textarea>" << 18
                                             << " Tag 'TEXTAREA (Multi-line text field)' OK";
        QTest::newRow("a tag in a title") << "<title>A <i>b" << "<title>A <i>b</title>" << 13
                                          << " Tag 'TITLE (Title of the page, shown in the window\'s title bar)' OK";
        // Server code still open is code, though it holds a quote of the
        // value's kind that seems to close the value.
        const QString php = "<textarea name=\"b\" rows=\"<?php echo count(explode(\"\\n\", $filter->";
        QTest::newRow("> in php still being typed in a value") << php << php << int(php.size()) << "";
        // Closed server code ends at its "?>" or "%>", whatever quotes and
        // ">" it holds: the ">" after its value closes the tag.
        const struct {
            const char* row;
            QString tag;
            QString name;
        } closedCode[] = {
            {"php with a quote before ->", "<p title=\"<?php echo \"a\" . $f->x; ?>\">", "P (Paragraph)"},
            {"php link", "<a href=\"<?php echo \"x\" . $u->id; ?>\">",
             "A (Anchor: a link to another document, or a named place in this one)"},
            {"php with a quote and two ->", "<td title=\"<?php echo $a ? \"x\" : $b->c->d ?>\">",
             "TD (Table data cell)"},
            {"php of a textarea, finished",
             "<textarea name=\"b\" rows=\"<?php echo count(explode(\"\\n\", $filter->rows)); ?>\">",
             "TEXTAREA (Multi-line text field)"},
            {"asp with a quote and a >", "<b title=\"<%= Name(\"x\") > 0 %>\">", "B (Bold text)"},
        };
        for (const auto& c : closedCode) {
            const QString closing = "</" + c.tag.mid(1, c.tag.indexOf(u' ') - 1) + ">";
            QTest::newRow(c.row) << c.tag << c.tag + closing << int(c.tag.size()) << " Tag '" + c.name + "' OK";
        }
    }
    void automaticClosingTags()
    {
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        QFETCH(int, caretColumn);
        QFETCH(QString, message);
        tw::optionsStore().update([&](tw::Options& o) { o.autoCloseTags = true; });
        shell->mainWindow()->showStatus(QString(), StatusKind::Plain);
        typeKeys(keys);
        QCOMPARE(text(), expected);
        QCOMPARE(w->txtTextNew->caret(), (TextPos{caretColumn, 0}));
        QCOMPARE(status(), message.trimmed());
    }

    // Taking the place of the automatic closing tag is one undo step.
    void replacedClosingTagUndoesInOneStep()
    {
        tw::optionsStore().update([&](tw::Options& o) { o.autoCloseTags = true; });
        type(QStringLiteral("<b>x</b>"));
        QCOMPARE(text(), QStringLiteral("<b>x</b>"));
        w->txtTextNew->undo();
        QCOMPARE(text(), QStringLiteral("<b>x</b</b>"));
    }

    void pendingClosingTagIsOffered()
    {
        type(QStringLiteral("<table>x</"));
        QVERIFY(c->tipShown());
        QCOMPARE(c->Maybeehtml, QStringLiteral("/table"));
        QCOMPARE(c->Maybeedesc, QStringLiteral("Closing Tag"));
        type(QStringLiteral("x"));
        QVERIFY(!c->tipShown());
        key(Qt::Key_Backspace);
        key(Qt::Key_Backspace);
        key(Qt::Key_Backspace);
        type(QStringLiteral("</t"));
        QVERIFY(c->tipShown());
        key(Qt::Key_Tab);
        QCOMPARE(text(), QStringLiteral("<table>x</table>"));
        QCOMPARE(w->record, false);
        QVERIFY(c->Closingtag.isEmpty());
    }

    // Tab takes the closing tag the tip offers at "</", as it takes a name
    // once one is typed.
    void tabTakesTheOfferedClosingTag_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        QTest::newRow("after the element's text") << "<p>x</\t" << "<p>x</p>";
        QTest::newRow("a blank after the name, Esc") << "<p \x1bx</\t" << "<p x</p>";
        QTest::newRow("in a script's text") << "<script>x</\t" << "<script>x</script>";
    }
    void tabTakesTheOfferedClosingTag()
    {
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        typeKeys(keys);
        QCOMPARE(text(), expected);
        QCOMPARE(w->txtTextNew->caret(), (TextPos{int(expected.size()), 0}));
        QVERIFY(!c->tipShown());
        QCOMPARE(w->record, false);
    }

    // In the text of a script no tag name is offered, and "</" offers the
    // script's own end tag, not that of a tag typed in its text.
    void textOffersOnlyItsOwnEndTag()
    {
        type(QStringLiteral("<script>var s = \"<d"));
        QVERIFY(!c->tipShown());
        type(QStringLiteral("iv "));
        QVERIFY(!c->pickListShown());
        type(QStringLiteral("id=a>\";</"));
        QVERIFY(c->tipShown());
        QCOMPARE(c->Maybeehtml, QStringLiteral("/script"));
        type(QStringLiteral("s"));
        QCOMPARE(c->Maybeehtml, QStringLiteral("/script"));
        key(Qt::Key_Tab);
        QCOMPARE(text(), QStringLiteral("<script>var s = \"<div id=a>\";</script>"));
    }

    // Places found outside every tag while typing in a long page shorten
    // the next reading, and go when the text before them changes: a
    // comment opened at the top puts the tag being typed inside it.
    void typingAfterAChangeAbove()
    {
        tw::optionsStore().update([&](tw::Options& o) { o.autoCloseTags = true; });
        QString page = QStringLiteral("<body>\n");
        for (int i = 0; i < 6000; ++i)
            page += QStringLiteral("<p class=a>line %1</p>\n").arg(i);
        w->txtTextNew->setTextClearingUndo(page);
        const int last = w->txtTextNew->lines() - 1;
        auto lastLine = [&] { return w->txtTextNew->copyRange(0, last, w->txtTextNew->lineLength(last), last); };
        w->txtTextNew->moveCaret(0, last);
        type(QStringLiteral("<b>"));
        QCOMPARE(lastLine(), QStringLiteral("<b></b>"));

        w->txtTextNew->insert(0, 0, QStringLiteral("<!--"));
        shell->mainWindow()->showStatus(QString(), StatusKind::Plain);
        type(QStringLiteral("<i>"));
        QCOMPARE(lastLine(), QStringLiteral("<b><i></b>"));
        QCOMPARE(status(), QString());

        w->txtTextNew->deleteRange(0, 0, 4, 0);
        type(QStringLiteral("<u>"));
        QCOMPARE(lastLine(), QStringLiteral("<b><i><u></u></b>"));
        QCOMPARE(status(), QStringLiteral("Tag 'U (Underlined text)' OK"));
    }

    // Whatever an early tag leaves open in the rest of the page (server
    // code in a value, a comment ended by "--!>", a quote nothing closes),
    // the next reading starts at a place near the caret; once the mark it
    // waited for is typed, the keys read as from the page's start again.
    void earlyOpenMarksKeepTheReadingNearTheCaret_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("more");
        QTest::addColumn<QString>("after");
        QTest::newRow("ordinary") << "<a title=\"x\">x</a>" << "<b>" << "<b></b>" << "?><i>" << "<b>?><i></i></b>";
        QTest::newRow("php in a value") << "<a title=\"<?\">x</a>" << "<b>" << "<b></b>" << "?><i>"
                                        << "<b>?><i></b>";
        QTest::newRow("asp in a value") << "<a title='<%'>x</a>" << "<b>" << "<b></b>" << "%><i>" << "<b>%><i></b>";
        QTest::newRow("comment ended by --!>") << "<!-- x --!>" << "<b>" << "<b></b>" << "--><i>"
                                               << "<b>--><i></i></b>";
        QTest::newRow("a quote nothing closes") << "<a title='x>" << "<b>" << "<b>" << "'<i>" << "<b>'<i>";
    }
    void earlyOpenMarksKeepTheReadingNearTheCaret()
    {
        QFETCH(QString, first);
        QFETCH(QString, typed);
        QFETCH(QString, line);
        QFETCH(QString, more);
        QFETCH(QString, after);
        tw::optionsStore().update([&](tw::Options& o) { o.autoCloseTags = true; });
        QString page = first + QStringLiteral("\n<body>\n");
        for (int i = 0; i < 6000; ++i)
            page += QStringLiteral("<p class=a>line %1</p>\n").arg(i);
        w->txtTextNew->setTextClearingUndo(page);
        const int last = w->txtTextNew->lines() - 1;
        auto lastLine = [&] { return w->txtTextNew->copyRange(0, last, w->txtTextNew->lineLength(last), last); };
        auto readingStart = [&] {
            TextPos start;
            qsizetype caretAt = 0;
            bool atEnd = false;
            const TextPos caret = w->txtTextNew->caret();
            w->txtTextNew->copyFromTagAnchor(caret.column, caret.line, 0, &start, &caretAt, &atEnd);
            return start.line;
        };
        w->txtTextNew->moveCaret(0, last);
        type(typed);
        QCOMPARE(lastLine(), line);
        QVERIFY2(readingStart() > last / 3, qPrintable(QString::number(readingStart())));
        type(more);
        QCOMPARE(lastLine(), after);
    }

    // A large page's places are read aside once it is loaded: the first
    // key reads near the caret. An edit at the top before they are taken
    // still counts.
    void firstKeyAfterLoadingReadsNearTheCaret()
    {
        tw::optionsStore().update([&](tw::Options& o) { o.autoCloseTags = true; });
        QString page = QStringLiteral("<a title=\"<?\">x</a>\n<body>\n");
        for (int i = 0; i < 20000; ++i)
            page += QStringLiteral("<p class=a>line %1</p>\n").arg(i);
        const int last = 20002;
        auto lastLine = [&] { return w->txtTextNew->copyRange(0, last, w->txtTextNew->lineLength(last), last); };
        w->txtTextNew->setTextClearingUndo(page);
        TextPos start;
        qsizetype caretAt = 0;
        bool atEnd = false;
        w->txtTextNew->copyFromTagAnchor(0, last, 0, &start, &caretAt, &atEnd);
        QVERIFY2(start.line > last / 2, qPrintable(QString::number(start.line)));

        w->txtTextNew->setTextClearingUndo(page);
        w->txtTextNew->insert(0, 0, QStringLiteral("<!--"));
        w->txtTextNew->moveCaret(0, last);
        type(QStringLiteral("<i>"));
        QCOMPARE(lastLine(), QStringLiteral("<i>"));
    }

    // In a script longer than the stretch between such places, the tags
    // its strings hold are text however the reading is taken up again from
    // a place inside it. Past its end tag, tags are tags again.
    void tagsInALongScriptAreText()
    {
        tw::optionsStore().update([&](tw::Options& o) { o.autoCloseTags = true; });
        const QString script = QStringLiteral("<script>\n") + QStringLiteral("s += \"<b>x</b>\";\n").repeated(6000);
        w->txtTextNew->setTextClearingUndo(script);
        auto line = [&](int l) { return w->txtTextNew->copyRange(0, l, w->txtTextNew->lineLength(l), l); };
        const int last = w->txtTextNew->lines() - 1;
        shell->mainWindow()->showStatus(QString(), StatusKind::Plain);
        for (int l = last; l < last + 2; ++l) {
            w->txtTextNew->moveCaret(0, l);
            type(QStringLiteral("s = \"<i>\";"));
            key(Qt::Key_Return);
            QCOMPARE(line(l), QStringLiteral("s = \"<i>\";"));
        }
        QVERIFY(!w->txtTextNew->text().contains(QStringLiteral("</i>")));
        QCOMPARE(status(), QString());
        type(QStringLiteral("</script><p>"));
        QCOMPARE(line(last + 2), QStringLiteral("</script><p></p>"));
        QCOMPARE(status(), QStringLiteral("Tag 'P (Paragraph)' OK"));
    }

    // In an XML document a title holds markup: a tag typed there is closed.
    // Saved under an HTML name, the title's content is text again, also
    // past the places an XML reading found inside it.
    void xmlTitleHoldsTagsUntilSavedAsHtml()
    {
        tw::optionsStore().update([&](tw::Options& o) { o.autoCloseTags = true; });
        w->setCaption(QStringLiteral("/home/user/book.xml"));
        const QString page =
            QStringLiteral("<book><title>\n") + QStringLiteral("<emphasis>x</emphasis>\n").repeated(4000);
        w->txtTextNew->setTextClearingUndo(page);
        const int last = w->txtTextNew->lines() - 1;
        auto lastLine = [&] { return w->txtTextNew->copyRange(0, last, w->txtTextNew->lineLength(last), last); };
        w->txtTextNew->moveCaret(0, last);
        type(QStringLiteral("<i>"));
        QCOMPARE(lastLine(), QStringLiteral("<i></i>"));

        w->setCaption(QStringLiteral("/home/user/book.htm"));
        type(QStringLiteral("<u>"));
        QCOMPARE(lastLine(), QStringLiteral("<i><u></i>"));
    }

    // Keys typed at the end of a long script, textarea or the text after
    // <plaintext> read from a place near them, as on an ordinary page, and
    // a tag typed there is text: no tip, no tag check, no closing tag.
    void keysInLongTextReadNearTheCaret_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("line");
        QTest::newRow("script") << "<script>\n" << "if (a < b) s += \"<b>x</b>\";\n";
        QTest::newRow("escaped script") << "<script><!--<script>\n" << "s += '<i>x</i>'; a--;\n";
        QTest::newRow("textarea") << "<textarea>\n" << "<p>Quoted <b>markup</b></p>\n";
        QTest::newRow("after plaintext") << "<plaintext>\n" << "<p>text</p>\n";
    }
    void keysInLongTextReadNearTheCaret()
    {
        QFETCH(QString, first);
        QFETCH(QString, line);
        tw::optionsStore().update([&](tw::Options& o) { o.autoCloseTags = true; });
        const QString page = first + line.repeated(400 * 1024 / int(line.size()));
        w->txtTextNew->setTextClearingUndo(page);
        const int last = w->txtTextNew->lines() - 1;
        auto lastLine = [&] { return w->txtTextNew->copyRange(0, last, w->txtTextNew->lineLength(last), last); };
        shell->mainWindow()->showStatus(QString(), StatusKind::Plain);
        w->txtTextNew->moveCaret(0, last);
        type(QStringLiteral("<b"));
        QVERIFY(!c->tipShown());
        type(QStringLiteral(" i>"));
        QCOMPARE(lastLine(), QStringLiteral("<b i>"));
        QCOMPARE(status(), QString());
        TextPos start;
        qsizetype caretAt = 0;
        bool atEnd = false;
        w->txtTextNew->copyFromTagAnchor(5, last, 0, &start, &caretAt, &atEnd);
        QVERIFY2(start.line > last / 2, qPrintable(QString::number(start.line)));
    }

    // A "<" typed right before the end tag of a script of 100 KB, at the
    // top of a page whose places are read after the load, is the script's
    // text: no tag name is offered and no closing tag is written.
    void lessThanBeforeTheEndTagOfALongScript()
    {
        tw::optionsStore().update([&](tw::Options& o) { o.autoCloseTags = true; });
        const QString page = QStringLiteral("<script>\n") + QStringLiteral("a = b;\n").repeated(100 * 1024 / 7)
                           + QStringLiteral("</script>\n") + QStringLiteral("<p>x</p>\n").repeated(40000);
        w->txtTextNew->setTextClearingUndo(page);
        const int endLine = w->txtTextNew->lines() - 40002;
        auto line = [&] { return w->txtTextNew->copyRange(0, endLine, w->txtTextNew->lineLength(endLine), endLine); };
        QCOMPARE(line(), QStringLiteral("</script>"));
        // A reading near the page's end takes the places read after the load.
        TextPos start;
        qsizetype caretAt = 0;
        bool atEnd = false;
        w->txtTextNew->copyFromTagAnchor(0, w->txtTextNew->lines() - 1, 0, &start, &caretAt, &atEnd);
        w->txtTextNew->moveCaret(0, endLine);
        type(QStringLiteral("<"));
        QVERIFY(!c->tipShown());
        type(QStringLiteral("b>"));
        QCOMPARE(line(), QStringLiteral("<b></script>"));
    }

    // Closing a document just after opening a large page lets the reading
    // of its places go: it reads no more of the page than was under way.
    void closingRightAfterOpeningLetsTheReadingGo()
    {
        const QString page = QStringLiteral("<p class=a>line of text</p>\n").repeated(24 << 20 >> 5);
        const qint64 before = SourceView::tagPlacesBytesReadAside();
        {
            SourceView view;
            view.setTextClearingUndo(page);
        }
        QTest::qWait(500);
        QVERIFY2(SourceView::tagPlacesBytesReadAside() - before < page.size() / 2,
                 qPrintable(QString::number(SourceView::tagPlacesBytesReadAside() - before)));
    }

    // Backspace with the caret on such a place: the character it takes
    // stands before the place, so the reading starts before it. Here the
    // ">" it takes leaves the caret in the name "t" of an attribute.
    void backspaceBeforeAPlaceOutsideTags()
    {
        QString page = QStringLiteral("<body>\n");
        page += (QString(99, u'x') + u'\n').repeated(655) + QString(24, u'x') + u'\n';
        const int last = 657;
        // The "<b>" opens past 65,536 characters, where the first such place
        // is kept.
        page += QStringLiteral("<i t><b>");
        w->txtTextNew->setTextClearingUndo(page);
        w->txtTextNew->moveCaret(8, last);
        type(QStringLiteral("<u ti"));
        QVERIFY(c->pickListShown());
        w->txtTextNew->moveCaret(5, last);
        key(Qt::Key_Backspace);
        QCOMPARE(w->txtTextNew->copyRange(0, last, 12, last), QStringLiteral("<i t<b><u ti"));
        QVERIFY(c->pickListShown());
        QCOMPARE(selectedRow(), QStringLiteral("title"));
    }

    void withoutAutoSuggestNothingIsRecorded()
    {
        tw::optionsStore().update([&](tw::Options& o) { o.autoSuggest = false; });
        shell->mainWindow()->showStatus(QString(), StatusKind::Plain);
        type(QStringLiteral("<ta"));
        QVERIFY(!c->tipShown());
        QCOMPARE(w->record, false);
        type(QStringLiteral(">"));
        QCOMPARE(status(), QString());
    }

    void hostileTypingIsNotFound_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("apostrophe") << "<a'b>" << " Tag 'A'B' not found!";
        QTest::newRow("bracket") << "<[x" << "";
        QTest::newRow("percent and underscore") << "<%_" << "";
        QTest::newRow("double quote") << "<a\"b>" << " Tag 'A\"B' not found!";
        // "<" before "_" opens no tag, as browsers read it.
        QTest::newRow("underscore alone") << "<_>" << "";
    }
    void hostileTypingIsNotFound()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        shell->mainWindow()->showStatus(QString(), StatusKind::Plain);
        type(typed);
        QCOMPARE(text(), typed);
        if (!typed.endsWith('>'))
            QVERIFY(!c->tipShown());
        QVERIFY(!c->pickListShown());
        QCOMPARE(status(), message.trimmed());
        QVERIFY(shell->tagDatabase()->errorString().isEmpty());
        // Lookups with such names are plain misses.
        QVERIFY(!findTagInTable(typed.mid(1)));
        QVERIFY(!findFirstTagInTable(typed.mid(1)));
    }

    void popupStaysInsideTheEditor()
    {
        w->resize(600, 400);
        QTest::qWait(10);
        QString lines;
        for (int i = 0; i < 200; ++i)
            lines += QStringLiteral("line\n");
        w->txtTextNew->setTextClearingUndo(lines);
        w->txtTextNew->moveCaret(0, 0);
        const int topNear = c->popupTop();
        const QPoint p = w->txtTextNew->pointFromCaret(0, 0);
        QCOMPARE(topNear, p.y() * 15 + 300);
        // Near the bottom: above the caret line.
        const int bottomLine = w->txtTextNew->firstVisibleLine() + w->txtTextNew->SendScintilla(QsciScintilla::SCI_LINESONSCREEN) - 1;
        w->txtTextNew->moveCaret(0, int(bottomLine));
        const QPoint q = w->txtTextNew->pointFromCaret(0, int(bottomLine));
        QVERIFY(c->popupTop() < q.y() * 15);
        // Near the right edge: pulled left to stay inside.
        const QString longLine(400, QLatin1Char('x'));
        w->txtTextNew->setTextClearingUndo(longLine);
        w->txtTextNew->moveCaret(400, 0);
        c->popupTop();
        QVERIFY(c->popupLeft() + 2055 + 330 <= w->txtTextNew->width() * 15 + 15);
    }
};

TW_TEST_MAIN(TestCompletion)
#include "test_completion.moc"
