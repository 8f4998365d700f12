// The toolbox's Custom tab and the snippet editor against a real snippet
// file in the user's data folder: lists, wrapping, drag and drop, the
// editor's changes, its questions, and files that refuse to be read or
// written.
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "model/Options.h"
#include "model/SnippetDatabase.h"
#include "platform/AppPaths.h"
#include "platform/Components.h"
#include "platform/DialogSeam.h"
#include "shell/DocumentFiles.h"
#include "shell/MainWindow.h"
#include "tests/support/ShellRun.h"
#include "tests/support/SnippetFiles.h"
#include "tests/support/TestEnv.h"
#include "tools/FloatCustom.h"
#include "tools/ModifyCustomDialog.h"

#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QToolButton>

using namespace tw;

namespace {

QStringList entries(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

QStringList entries(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

QStringList messages()
{
    QStringList out;
    for (const SeamEvent& e : DialogSeam::events()) {
        if (e.kind == SeamEvent::Message)
            out << e.text;
    }
    return out;
}

// Holds the file's write lock through a connection of its own while it lives.
class WriteLock {
public:
    explicit WriteLock(const QString& path)
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "lock");
            db.setDatabaseName(path);
            db.open();
            QSqlQuery(db).exec("BEGIN IMMEDIATE");
        }
    }
    ~WriteLock()
    {
        {
            QSqlDatabase db = QSqlDatabase::database("lock");
            QSqlQuery(db).exec("ROLLBACK");
            db.close();
        }
        QSqlDatabase::removeDatabase("lock");
    }
};

} // namespace

class TestSnippets : public QObject {
    Q_OBJECT
    test::TestEnv env;
    test::ShellFixture shell;

    QString userFile() const { return AppPaths::userDataPath() + "Custom.db"; }

    // A user file holding groups B (b1, b2), A (a1) and C (none), and one
    // item of group 0.
    void threeGroups()
    {
        test::makeSnippetFile(userFile());
        test::addSnippetGroup(userFile(), "B", {{"b1", "<b>", "</b>"}, {"b2", "<i>", "</i>"}});
        test::addSnippetGroup(userFile(), "A", {{"a1", "<a>", "</a>"}});
        test::addSnippetGroup(userFile(), "C");
        test::runSql(userFile(), {"INSERT INTO tblCustom (Custom_Type, Custom_Desc) VALUES (0, 'zero')"});
    }

    FloatCustom* tab() const
    {
        return qobject_cast<FloatCustom*>(shell.main()->toolWindow("frmFloatCustom"));
    }

    bool start()
    {
        if (!shell.start({true}))
            return false;
        DialogSeam::clearEvents();
        return tab() != nullptr;
    }

    DocumentWindow* documentWith(const QString& text)
    {
        DocumentWindow* w = newDocumentWindow();
        w->txtTextNew->setTextClearingUndo(text);
        return w;
    }

    static int rowOf(const QListWidget* list, const QString& text)
    {
        const auto found = list->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? -1 : list->row(found.last());
    }

private slots:
    void cleanup()
    {
        shell.end();
        optionsStore().setCapitalTags(false);
        newCustomText().clear();
        AppPaths::setAppPath(QStringLiteral(TW_PROGRAM_DIR));
        QDir(AppPaths::userDataPath()).removeRecursively();
        QCOMPARE(DialogSeam::pendingAnswers(), 0);
        DialogSeam::clearEvents();
    }

    // The editor opens with the keys in the description; the item list
    // taking the focus chooses no item and leaves typed text alone; the
    // first arrow key there chooses the first item.
    void editorItemsChosenOnlyByTheUser()
    {
        threeGroups();
        QVERIFY(start());
        QStringList seen;
        DialogSeam::answerDialog([&seen](QDialog* d) {
            auto* editor = qobject_cast<ModifyCustomDialog*>(d);
            QTest::keyClicks(QApplication::focusWidget(), "mine");
            editor->lstCustom->setFocus(Qt::TabFocusReason);
            seen << editor->txtDescription->text() << QString::number(editor->lstCustom->selectedItems().size());
            seen << QString::number(editor->lstCustom->currentRow());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            seen << editor->txtDescription->text() << editor->txtBegin->text();
            return int(QDialog::Accepted);
        });
        showModifyCustom();
        QCOMPARE(seen, (QStringList{"mine", "0", "-1", "a1", "<a>"}));
    }

    // First start: the tab reads the per-user copy made from the shipped
    // file, which the editor's changes leave as it was.
    void firstStartUsesTheUsersCopy()
    {
        const QString shipped = QStringLiteral(TW_PROGRAM_DIR "Custom.db");
        const QByteArray shippedBytes = test::bytesOf(shipped);
        QVERIFY(!QFile::exists(userFile()));
        QVERIFY(start());
        QVERIFY(QFile::exists(userFile()));
        QVERIFY(tab()->comCustCat->count() > 0);
        QCOMPARE(tab()->comCustCat->currentIndex(), 0);
        QVERIFY(tab()->lstCustom->count() > 0);

        DialogSeam::answerInput(QString("Mine"));
        ModifyCustomDialog editor;
        editor.cmdNewGroup->click();
        QVERIFY(test::sqlColumn(userFile(), "SELECT Custom_Type FROM tblCustomType").contains("Mine"));
        QCOMPARE(test::bytesOf(shipped), shippedBytes);
    }

    // Groups by name, items of the chosen group in id order; the position
    // given to CustomRefresh is written back through a late-bound call
    // when it lies past the last group.
    void refreshChoosesGroupAndWritesBackPosition()
    {
        threeGroups();
        QVERIFY(start());
        FloatCustom* t = tab();
        QCOMPARE(entries(t->comCustCat), (QStringList{"A", "B", "C"}));
        QCOMPARE(entries(t->lstCustom), QStringList{"a1"});

        struct Case {
            int position;
            int writtenBack;
            int chosen;
            QStringList items;
        };
        const Case cases[] = {
            {1, 1, 1, {"b1", "b2"}},
            {2, 2, 2, {}},
            {3, 0, 0, {"a1"}},
            {99, 0, 0, {"a1"}},
            {-1, -1, -1, {"zero"}}, // no group chosen: the items of group 0
        };
        for (const Case& c : cases) {
            const CallResult r = Components::call(t, "customrefresh", {c.position});
            QVERIFY2(r.ok, qPrintable(r.description));
            QCOMPARE(r.args.value(0).toInt(), c.writtenBack);
            QCOMPARE(t->comCustCat->currentIndex(), c.chosen);
            QCOMPARE(entries(t->lstCustom), c.items);
            QCOMPARE(t->lstTagLeft.size(), c.items.size());
            QCOMPARE(t->lstTagRight.size(), c.items.size());
        }
        QCOMPARE(entries(t->comCustCat), (QStringList{"A", "B", "C"}));

        // The user's choice of a group.
        t->comCustCat->setCurrentIndex(1);
        emit t->comCustCat->activated(1);
        QCOMPARE(entries(t->lstCustom), (QStringList{"b1", "b2"}));
        QCOMPARE(t->lstTagLeft, (QStringList{"<b>", "<i>"}));
        QVERIFY(messages().isEmpty());

        // An empty file: both lists empty.
        test::runSql(userFile(), {"DELETE FROM tblCustom", "DELETE FROM tblCustomType"});
        int zero = 0;
        t->CustomRefresh(zero);
        QCOMPARE(t->comCustCat->count(), 0);
        QCOMPARE(t->lstCustom->count(), 0);
    }

    // A double click wraps the selection in the item's texts, their tags in
    // the tag case of the moment; a drag carries begin and end.
    void doubleClickWrapsAndDragCarriesText()
    {
        test::makeSnippetFile(userFile());
        test::addSnippetGroup(userFile(), "Scripts",
                              {{"JS", "<script>", "</script>"},
                               {"Br", "<br>", ""},
                               {"Footer", "<footer><p>&copy; Rose Lane \"café\" ", "</p></footer>"}});
        QVERIFY(start());
        FloatCustom* t = tab();

        struct Case {
            int row;
            bool capital;
            QString expected;
        };
        const Case cases[] = {
            {0, false, "<script>x</script>"},
            {0, true, "<SCRIPT>x</SCRIPT>"},
            {1, false, "<br>"},
            // Tags only: the user's words and entities as written.
            {2, false, "<footer><p>&copy; Rose Lane \"café\" x</p></footer>"},
            {2, true, "<FOOTER><P>&copy; Rose Lane \"café\" x</P></FOOTER>"},
        };
        for (const Case& c : cases) {
            DocumentWindow* doc = documentWith("x");
            doc->txtTextNew->setSel(0, 0, 1, 0);
            optionsStore().setCapitalTags(c.capital);
            emit t->lstCustom->itemDoubleClicked(t->lstCustom->item(c.row));
            QCOMPARE(doc->txtTextNew->text(), c.expected);
        }

        t->lstCustom->setCurrentRow(0);
        std::unique_ptr<QMimeData> data(t->lstCustom->dragData());
        QCOMPARE(data->text(), QString("<script></script>"));
        t->lstCustom->setCurrentRow(-1);
        data.reset(t->lstCustom->dragData());
        QCOMPARE(data->text(), QString());
    }

    // Text dropped on the list opens the editor on the tab's group with the
    // text in the begin box; the tab shows the editor's changes after it
    // closes. A drop without plain text is ignored.
    void dropOpensEditorWithText()
    {
        threeGroups();
        QVERIFY(start());
        FloatCustom* t = tab();
        int one = 1;
        t->CustomRefresh(one);

        // As a drag delivers it: enter, then the drop.
        auto drop = [&](QMimeData* data) {
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(t->lstCustom->viewport(), &enter);
            QDropEvent event(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(t->lstCustom->viewport(), &event);
            QCoreApplication::processEvents();
        };

        QMimeData html;
        html.setHtml("<b>x</b>");
        drop(&html);
        QVERIFY(DialogSeam::events().isEmpty());

        QString group, begin, description, end;
        DialogSeam::answerDialog([&](QDialog* d) {
            auto* editor = qobject_cast<ModifyCustomDialog*>(d);
            group = editor->comGroups->currentText();
            begin = editor->txtBegin->text();
            description = editor->txtDescription->text();
            end = editor->txtEnd->text();
            editor->txtDescription->setText("new");
            editor->cmdAddTag->click();
            return 0;
        });
        QMimeData text;
        text.setText("hello");
        drop(&text);
        QTRY_COMPARE(DialogSeam::events().size(), 1);
        QCOMPARE(DialogSeam::events()[0].text, QString("frmModifyCustom"));
        QCOMPARE(group, QString("B"));
        QCOMPARE(begin, QString("hello"));
        QCOMPARE(description, QString(""));
        QCOMPARE(end, QString(""));
        QCOMPARE(newCustomText(), QString("hello"));
        QCOMPARE(entries(t->lstCustom), (QStringList{"b1", "b2", "new"}));

        // Modify opens the editor without text; so does the shell's command,
        // which also refreshes the tab.
        DialogSeam::clearEvents();
        DialogSeam::answerDialog([&](QDialog* d) {
            begin = qobject_cast<ModifyCustomDialog*>(d)->txtBegin->text();
            return 0;
        });
        t->comModify->click();
        QCOMPARE(begin, QString(""));
        QCOMPARE(newCustomText(), QString(""));

        DialogSeam::answerDialog([&](QDialog* d) {
            DialogSeam::answerInput(QString("AA"));
            qobject_cast<ModifyCustomDialog*>(d)->cmdNewGroup->click();
            return 0;
        });
        shell->runmacro("CUSTOMTEXT");
        QCOMPARE(entries(t->comCustCat), (QStringList{"A", "AA", "B", "C"}));
        // The same position as before: now another group.
        QCOMPARE(t->comCustCat->currentText(), QString("AA"));
    }

    // A file that cannot be read: two load messages naming no step, empty
    // lists; later refreshes try again quietly.
    void loadFailureIsReportedAndRetriedQuietly_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << "folder";
        QTest::newRow("not a database") << "garbage";
        QTest::newRow("no tables") << "empty";
    }
    void loadFailureIsReportedAndRetriedQuietly()
    {
        QFETCH(QString, kind);
        if (kind == "folder")
            QDir().mkpath(userFile());
        else if (kind == "garbage")
            test::writeBytes(userFile(), QByteArray(2048, 'q'));
        else
            test::writeBytes(userFile(), QByteArray());
        QVERIFY(start());
        // The program's tab shows its load when made; so does a second one.
        QVERIFY(tab());
        QCOMPARE(messages().size(), 2);
        DialogSeam::clearEvents();
        FloatCustom own;
        FloatCustom* t = &own;
        const QStringList shown = messages();
        QCOMPARE(shown.size(), 2);
        for (const QString& m : shown) {
            QVERIFY2(m.startsWith("Error in Form_Load '': "), qPrintable(m));
            QVERIFY2(m.contains(userFile()), qPrintable(m));
        }
        QCOMPARE(t->comCustCat->count(), 0);
        QCOMPARE(t->lstCustom->count(), 0);

        DialogSeam::clearEvents();
        int zero = 0;
        t->CustomRefresh(zero);
        QVERIFY(messages().isEmpty());

        QDir(userFile()).removeRecursively();
        QFile::remove(userFile());
        threeGroups();
        t->CustomRefresh(zero);
        QCOMPARE(entries(t->comCustCat), (QStringList{"A", "B", "C"}));
        QVERIFY(messages().isEmpty());
    }

    // The acceptance path: an empty file, New Group, Add.
    void editorBuildsAGroupFromNothing()
    {
        test::makeSnippetFile(userFile());
        QVERIFY(start());
        ModifyCustomDialog editor;
        QCOMPARE(editor.comGroups->count(), 0);
        QCOMPARE(editor.lstCustom->count(), 0);
        for (QWidget* w : std::initializer_list<QWidget*>{editor.cmdAddTag, editor.cmdReplace, editor.cmdClear,
                                                          editor.cmdDelete, editor.cmdDeleteGroup,
                                                          editor.txtDescription, editor.txtBegin, editor.txtEnd})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        for (QWidget* w : std::initializer_list<QWidget*>{editor.cmdNewGroup, editor.Command4, editor.Command5,
                                                          editor.cmdHelp, editor.cmdClose})
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));

        // Cancel and an empty name add nothing.
        DialogSeam::answerInput(std::nullopt);
        editor.cmdNewGroup->click();
        DialogSeam::answerInput(QString(""));
        editor.cmdNewGroup->click();
        QCOMPARE(editor.comGroups->count(), 0);

        DialogSeam::answerInput(QString("Scripts"));
        editor.cmdNewGroup->click();
        const QList<SeamEvent> events = DialogSeam::events();
        QCOMPARE(events.last().kind, SeamEvent::Input);
        QCOMPARE(events.last().text, QString("New Group Name ?"));
        QCOMPARE(events.last().title, QString("New Group"));
        QCOMPARE(entries(editor.comGroups), QStringList{"Scripts"});
        QVERIFY(editor.cmdAddTag->isEnabled());

        editor.txtDescription->setText("JS");
        editor.txtBegin->setText("<script>");
        editor.txtEnd->setText("</script>");
        editor.cmdAddTag->click();
        editor.txtDescription->setText("JS");
        editor.cmdAddTag->click(); // a second of the same description
        QCOMPARE(entries(editor.lstCustom), (QStringList{"JS", "JS"}));
        QCOMPARE(editor.lstCustom->currentRow(), 1);
        QCOMPARE(editor.txtBegin->text(), QString("<script>"));
        const QStringList typeIds = test::sqlColumn(userFile(), "SELECT Type_ID FROM tblCustomType");
        QCOMPARE(test::sqlColumn(userFile(), "SELECT DISTINCT Custom_Type FROM tblCustom"), typeIds);
        QCOMPARE(editor.lstID.last(), test::sqlColumn(userFile(), "SELECT MAX(Custom_ID) FROM tblCustom").first());
    }

    // Replace, Delete and their questions; the chosen position after each.
    void editorReplacesAndDeletes()
    {
        threeGroups();
        QVERIFY(start());
        ModifyCustomDialog editor;
        editor.comGroups->setCurrentIndex(1);
        emit editor.comGroups->activated(1);
        QCOMPARE(entries(editor.lstCustom), (QStringList{"b1", "b2"}));

        editor.cmdDelete->click();
        QCOMPARE(messages(), QStringList{"You must select a custom text item!"});

        editor.lstCustom->setCurrentRow(1);
        QCOMPARE(editor.txtBegin->text(), QString("<i>"));
        editor.txtDescription->setText("b2'; --");
        editor.txtEnd->setText("</i>\r\n");
        editor.cmdReplace->click();
        QCOMPARE(entries(editor.lstCustom), (QStringList{"b1", "b2'; --"}));
        QCOMPARE(editor.lstCustom->currentRow(), 1);
        QCOMPARE(test::sqlColumn(userFile(), "SELECT Custom_End FROM tblCustom WHERE Custom_Desc = 'b2''; --'"),
                 QStringList{"</i>\r\n"});

        // Enter keeps the text.
        DialogSeam::clearEvents();
        editor.cmdDelete->click();
        QCOMPARE(DialogSeam::events().size(), 1);
        QCOMPARE(DialogSeam::events()[0].text, QString("Delete Custom Text ?"));
        QCOMPARE(DialogSeam::events()[0].title, QString("Are you sure ?"));
        QCOMPARE(DialogSeam::events()[0].buttons, MsgButtons::YesNo);
        QCOMPARE(editor.lstCustom->count(), 2);

        // Deleting the first item chooses the new first one.
        editor.lstCustom->setCurrentRow(0);
        DialogSeam::answerMessage(MsgYes);
        editor.cmdDelete->click();
        QCOMPARE(entries(editor.lstCustom), QStringList{"b2'; --"});
        QCOMPARE(editor.lstCustom->currentRow(), 0);
        QCOMPARE(editor.txtDescription->text(), QString("b2'; --"));

        // Another group empties the boxes.
        editor.comGroups->setCurrentIndex(0);
        emit editor.comGroups->activated(0);
        QCOMPARE(editor.txtDescription->text(), QString(""));
        QCOMPARE(entries(editor.lstCustom), QStringList{"a1"});
    }

    // A move swaps the chosen item with its neighbour; each row keeps its
    // id; the first item up, the last down, or none chosen moves nothing.
    void editorMovesItems()
    {
        test::makeSnippetFile(userFile());
        const qint64 g = test::addSnippetGroup(userFile(), "G", {{"A", "a", "/a"}, {"B", "b", "/b"}, {"C", "c", "/c"}});
        QVERIFY(start());
        ModifyCustomDialog editor;
        const QStringList ids = editor.lstID;
        auto stored = [&] {
            return test::sqlColumn(userFile(),
                                   QString("SELECT Custom_Desc || Custom_Begin FROM tblCustom WHERE Custom_Type = %1 "
                                           "ORDER BY Custom_ID").arg(g));
        };

        struct Case {
            int row;
            QToolButton* button;
            QStringList after;
            int chosen;
        };
        const Case cases[] = {
            {1, editor.Command4, {"Bb", "Aa", "Cc"}, 0},
            {0, editor.Command4, {"Bb", "Aa", "Cc"}, 0},
            {0, editor.Command5, {"Aa", "Bb", "Cc"}, 1},
            {2, editor.Command5, {"Aa", "Bb", "Cc"}, 2},
            {-1, editor.Command5, {"Aa", "Bb", "Cc"}, -1},
        };
        for (const Case& c : cases) {
            editor.lstCustom->setCurrentRow(c.row);
            const QString boxes = editor.txtDescription->text();
            c.button->click();
            QCOMPARE(stored(), c.after);
            QCOMPARE(editor.lstCustom->currentRow(), c.chosen);
            QCOMPARE(editor.lstID, ids);
            QCOMPARE(editor.txtDescription->text(), boxes);
        }

        // After a move, Replace acts on the moved item at its new place.
        editor.lstCustom->setCurrentRow(1);
        editor.txtDescription->setText("B2");
        editor.cmdReplace->click();
        QCOMPARE(stored(), (QStringList{"Aa", "B2b", "Cc"}));
    }

    // Two groups of one name; Delete Group asks, removes the chosen group's
    // row only and chooses the one before; the last group gone disables the
    // editing controls.
    void editorAddsAndDeletesGroups()
    {
        threeGroups();
        test::runSql(userFile(), {"DELETE FROM tblCustom WHERE Custom_Type = 0"});
        QVERIFY(start());
        ModifyCustomDialog editor;
        DialogSeam::answerInput(QString("B"));
        editor.cmdNewGroup->click();
        QCOMPARE(entries(editor.comGroups), (QStringList{"A", "B", "B", "C"}));
        const QStringList typeIds = test::sqlColumn(userFile(), "SELECT MAX(Type_ID) FROM tblCustomType");
        QCOMPARE(editor.lstGroupsIndex.at(editor.comGroups->currentIndex()), typeIds.first());
        QCOMPARE(editor.lstCustom->count(), 0);

        // Enter keeps the group.
        DialogSeam::clearEvents();
        editor.cmdDeleteGroup->click();
        QCOMPARE(DialogSeam::events()[0].text, QString("Delete Group ?"));
        QCOMPARE(DialogSeam::events()[0].title, QString("Are you sure ?"));
        QCOMPARE(editor.comGroups->count(), 4);

        const int itemsBefore = test::sqlColumn(userFile(), "SELECT COUNT(*) FROM tblCustom").first().toInt();
        editor.comGroups->setCurrentIndex(1); // the first B, which has items
        emit editor.comGroups->activated(1);
        DialogSeam::answerMessage(MsgYes);
        editor.cmdDeleteGroup->click();
        QCOMPARE(entries(editor.comGroups), (QStringList{"A", "B", "C"}));
        QCOMPARE(editor.comGroups->currentIndex(), 0);
        QCOMPARE(entries(editor.lstCustom), QStringList{"a1"});
        QCOMPARE(test::sqlColumn(userFile(), "SELECT COUNT(*) FROM tblCustom").first().toInt(), itemsBefore);

        for (int i = 0; i < 3; ++i) {
            DialogSeam::answerMessage(MsgYes);
            editor.cmdDeleteGroup->click();
        }
        QCOMPARE(editor.comGroups->count(), 0);
        QCOMPARE(editor.lstCustom->count(), 0);
        QVERIFY(!editor.cmdAddTag->isEnabled());
        QVERIFY(!editor.txtBegin->isEnabled());
        QVERIFY(editor.cmdNewGroup->isEnabled());
    }

    // Refused writes and rows removed meanwhile: one message naming the
    // file, nothing written, the lists as the file holds them, the boxes as
    // the user left them.
    void editorFailuresLoseNothing()
    {
        test::makeSnippetFile(userFile());
        const qint64 g = test::addSnippetGroup(userFile(), "G", {{"A", "a", "/a"}, {"B", "b", "/b"}, {"C", "c", "/c"}});
        QVERIFY(start());
        ModifyCustomDialog editor;
        const QString before = test::sqlColumn(userFile(), "SELECT group_concat(Custom_Desc) FROM tblCustom").first();

        {
            const WriteLock lock(userFile());
            editor.txtDescription->setText("typed");
            editor.txtBegin->setText("<typed>");
            editor.cmdAddTag->click();
            QCOMPARE(messages().size(), 1);
            QVERIFY2(messages()[0].contains(userFile()), qPrintable(messages()[0]));
            QCOMPARE(editor.txtDescription->text(), QString("typed"));
            QCOMPARE(editor.txtBegin->text(), QString("<typed>"));

            DialogSeam::clearEvents();
            editor.lstCustom->setCurrentRow(2);
            editor.Command4->click();
            QCOMPARE(messages().size(), 1);
            QCOMPARE(entries(editor.lstCustom), (QStringList{"A", "B", "C"}));
        }
        QCOMPARE(test::sqlColumn(userFile(), "SELECT group_concat(Custom_Desc) FROM tblCustom").first(), before);

        // Another program removes B: Replace on it writes nothing, says so,
        // and the lists lose it; the boxes keep what was typed.
        DialogSeam::clearEvents();
        editor.lstCustom->setCurrentRow(1);
        test::runSql(userFile(), {QString("DELETE FROM tblCustom WHERE Custom_Desc = 'B' AND Custom_Type = %1").arg(g)});
        editor.txtDescription->setText("B again");
        editor.cmdReplace->click();
        QCOMPARE(messages().size(), 1);
        QVERIFY(messages()[0].contains(userFile()));
        QCOMPARE(entries(editor.lstCustom), (QStringList{"A", "C"}));
        QCOMPARE(editor.txtDescription->text(), QString("B again"));
        QCOMPARE(test::sqlColumn(userFile(), "SELECT group_concat(Custom_Desc) FROM tblCustom").first(), QString("A,C"));
    }

    // A file missing from both folders: one message with the path; no file
    // is made.
    void editorWithoutAFileCreatesNone()
    {
        QVERIFY(start());
        QFile::remove(userFile());
        const QString noProgram = env.root() + "noprogram/";
        QDir().mkpath(noProgram);
        AppPaths::setAppPath(noProgram);
        DialogSeam::clearEvents();
        {
            ModifyCustomDialog editor;
            QCOMPARE(messages().size(), 1);
            QVERIFY2(messages()[0].contains(userFile()), qPrintable(messages()[0]));
            QCOMPARE(editor.comGroups->count(), 0);
            QVERIFY(!editor.cmdNewGroup->isEnabled());
            editor.Command4->click();
        }
        QCOMPARE(messages().size(), 1);
        QVERIFY(!QFile::exists(userFile()));
        QVERIFY(!QFile::exists(noProgram + "Custom.db"));
    }

    // Neither Escape nor Enter closes the editor; the boxes keep the line
    // endings they were given, and typed breaks follow them.
    void editorKeysAndLineEndings()
    {
        threeGroups();
        QVERIFY(start());
        ModifyCustomDialog editor;
        editor.show();
        QTest::keyClick(&editor, Qt::Key_Escape);
        QTest::keyClick(editor.txtDescription, Qt::Key_Return);
        QVERIFY(editor.isVisible());

        struct Case {
            QString given;
            QString expected;
        };
        const Case cases[] = {
            {"a\r\nb", "a\r\nb\r\nz"},
            {"a\nb", "a\nb\nz"},
            {"ab", "ab\nz"},
        };
        for (const Case& c : cases) {
            editor.txtBegin->setText(c.given);
            QCOMPARE(editor.txtBegin->text(), c.given);
            editor.txtBegin->moveCursor(QTextCursor::End);
            QTest::keyClick(editor.txtBegin, Qt::Key_Return);
            QTest::keyClick(editor.txtBegin, Qt::Key_Z);
            QCOMPARE(editor.txtBegin->text(), c.expected);
        }
        editor.close();
    }
};

TW_TEST_MAIN(TestSnippets)
#include "test_snippets.moc"
