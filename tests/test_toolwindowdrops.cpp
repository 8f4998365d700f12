// A word dragged from a document onto the tool windows: whatever takes it
// answers the drag with a copy, so the document keeps its text. The drags
// propose a move, as the editing control's own do. Text put into the
// document from a tool window gives the keys back to the document.
#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "platform/AppPaths.h"
#include "platform/DialogSeam.h"
#include "shell/MainWindow.h"
#include "tests/support/DropEvents.h"
#include "tests/support/ProgramState.h"
#include "tests/support/ShellRun.h"
#include "tests/support/SnippetFiles.h"
#include "tests/support/TestEnv.h"
#include "tools/FloatChars.h"
#include "tools/FloatColour.h"
#include "tools/FloatCustom.h"
#include "tools/ModifyCustomDialog.h"
#include "tools/TagPalette.h"

#include <QCheckBox>
#include <QFile>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QListWidget>
#include <QTabWidget>

using namespace tw;

class TestToolWindowDrops : public QObject {
    Q_OBJECT
    test::TestEnv env;
    test::ShellFixture shell;

    static constexpr const char* kText = "one word two";

    DocumentWindow* documentWithWordSelected()
    {
        DocumentWindow* w = newDocumentWindow();
        w->txtTextNew->setTextClearingUndo(QString::fromLatin1(kText));
        w->dirty = false;
        w->setSel(4, 0, 8, 0);
        return w;
    }

    // The shown tool window of that name, its band opened by `command`.
    QWidget* shownToolWindow(const QString& name, const QString& command)
    {
        shell->runmacro(command);
        QWidget* tool = shell.main()->toolWindow(name);
        if (!tool)
            return nullptr;
        // Its tab in front, where the toolbox has tabs.
        for (QWidget* a = tool->parentWidget(); a; a = a->parentWidget()) {
            if (auto* tabs = qobject_cast<QTabWidget*>(a)) {
                for (int k = 0; k < tabs->count(); ++k) {
                    if (tabs->widget(k)->isAncestorOf(tool))
                        tabs->setCurrentIndex(k);
                }
            }
        }
        if (!QTest::qWaitForWindowExposed(tool->window()))
            return nullptr;
        QCoreApplication::processEvents();
        return tool;
    }

    // The document's selection dragged onto `target`; then the editing
    // control does what the answer tells a drag source: a move elsewhere
    // takes the text out of the document.
    static Qt::DropAction dragSelection(DocumentWindow* w, QWidget* target, const QPoint& at,
                                        QList<Qt::DropAction>* answers = nullptr)
    {
        SourceView* view = w->txtTextNew;
        QMimeData data;
        data.setText(view->selectedText());
        const Qt::DropAction answer = test::deliverDrag(target, at, &data, Qt::MoveAction,
                                                        Qt::MoveAction | Qt::CopyAction, answers);
        if (answer == Qt::MoveAction)
            view->removeSelectedText();
        return answer;
    }

private slots:
    void cleanup()
    {
        DialogSeam::stopScript();
        DialogSeam::clearEvents();
        shell.end();
        test::resetProgramState();
    }

    // Every place of each tool window where a drag can end: none moves.
    void everyDropTargetCopies_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("takesDrops");
        QTest::newRow("Tags") << "frmFloatTags" << "TOOLBOX|ON" << true;
        QTest::newRow("Characters") << "frmFloatChars" << "TOOLBOX|ON" << false;
        QTest::newRow("Colour") << "frmFloatColour" << "TOOLBOX|ON" << true;
        QTest::newRow("Custom") << "frmFloatCustom" << "TOOLBOX|ON" << true;
        QTest::newRow("side bar") << "frmSideBar" << "SIDEBAR" << false;
    }
    void everyDropTargetCopies()
    {
        QFETCH(QString, name);
        QFETCH(QString, command);
        QFETCH(bool, takesDrops);
        QVERIFY(shell.start({.scripted = true, .shown = true}));
        DocumentWindow* w = documentWithWordSelected();
        QWidget* tool = shownToolWindow(name, command);
        QVERIFY(tool);
        // Each tab of a tab widget in turn: a drag reaches only what shows.
        QList<QWidget*> candidates = tool->findChildren<QWidget*>();
        candidates.prepend(tool);
        QList<QWidget*> reached;
        for (QWidget* c : candidates) {
            if (!c->acceptDrops() || !c->isVisible())
                continue;
            QWidget* top = tool->window();
            const QPoint at = c->mapTo(top, c->rect().center());
            QWidget* target = test::dropTargetAt(top, at);
            if (!target || reached.contains(target) || !(target == tool || tool->isAncestorOf(target)))
                continue;
            reached << target;
            w->setSel(4, 0, 8, 0);
            QList<Qt::DropAction> answers;
            const Qt::DropAction answer = dragSelection(w, target, target->mapFrom(top, at), &answers);
            QCoreApplication::processEvents();
            QVERIFY2(!answers.contains(Qt::MoveAction), qPrintable(target->objectName()));
            QVERIFY2(answer == Qt::CopyAction || answer == Qt::IgnoreAction, qPrintable(target->objectName()));
            QCOMPARE(w->txtTextNew->text(), QString::fromLatin1(kText));
        }
        QCOMPARE(!reached.isEmpty(), takesDrops);
    }

    // A snippet double-clicked, a character or a colour sent "To Doc" from
    // the floating toolbox: the next keys land in the document at the caret.
    void insertionGivesTheKeysBackToTheDocument_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("Custom") << "frmFloatCustom";
        QTest::newRow("Characters") << "frmFloatChars";
        QTest::newRow("Colour") << "frmFloatColour";
    }
    void insertionGivesTheKeysBackToTheDocument()
    {
        QFETCH(QString, name);
        QVERIFY(shell.start({.scripted = true, .shown = true}));
        DocumentWindow* w = newDocumentWindow();
        w->txtTextNew->setTextClearingUndo(QStringLiteral("<p></p>"));
        w->dirty = false;
        w->setSel(3, 0, 3, 0);
        QWidget* tool = shownToolWindow(name, "TOOLBOX|ON");
        QVERIFY(tool);
        QVERIFY(tool->window() != w->window());
        tool->window()->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), tool->window());
        if (auto* custom = dynamic_cast<FloatCustom*>(tool)) {
            QListWidget* list = custom->lstCustom;
            list->setFocus();
            QVERIFY(list->count() > 0);
            const QPoint at = list->visualItemRect(list->item(0)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        } else if (auto* chars = dynamic_cast<frmFloatChars*>(tool)) {
            chars->List2->setCurrentRow(0);
            QTest::mouseClick(chars->Command5, Qt::LeftButton);
        } else {
            QTest::mouseClick(dynamic_cast<frmFloatColour*>(tool)->Command4, Qt::LeftButton);
        }
        QVERIFY(w->txtTextNew->text() != QStringLiteral("<p></p>"));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->txtTextNew));
        const TextPos caret = w->txtTextNew->caret();
        QTest::keyClicks(QApplication::focusWidget(), "zz");
        QCOMPARE(w->txtTextNew->caret(), (TextPos{caret.column + 2, caret.line}));
        w->dirty = false;
    }

    // The Custom list: the dropped word opens the snippet editor in its
    // begin box, and the document still holds it.
    void aWordDroppedOnTheCustomListStaysInTheDocument()
    {
        const QString snippets = AppPaths::userDataPath() + "Custom.db";
        QFile::remove(snippets);
        test::makeSnippetFile(snippets);
        test::addSnippetGroup(snippets, "B", {{"b1", "<b>", "</b>"}});
        QVERIFY(shell.start({.scripted = true, .shown = true}));
        DocumentWindow* w = documentWithWordSelected();
        auto* custom = qobject_cast<FloatCustom*>(shownToolWindow("frmFloatCustom", "TOOLBOX|ON"));
        QVERIFY(custom);
        QString begin;
        DialogSeam::answerDialog([&](QDialog* d) {
            begin = qobject_cast<ModifyCustomDialog*>(d)->txtBegin->text();
            return 0;
        });
        QWidget* list = custom->lstCustom->viewport();
        QCOMPARE(dragSelection(w, list, list->rect().center()), Qt::CopyAction);
        QTRY_COMPARE(begin, QString("word"));
        QCOMPARE(w->txtTextNew->text(), QString::fromLatin1(kText));
        QVERIFY(!w->dirty);
    }

    // The Tags tab's value box takes the word as a copy.
    void aWordDroppedOnATagValueIsCopied()
    {
        QVERIFY(shell.start({.scripted = true, .shown = true}));
        DocumentWindow* w = documentWithWordSelected();
        auto* tags = qobject_cast<TagPalette*>(shownToolWindow("frmFloatTags", "TOOLBOX|ON"));
        QVERIFY(tags);
        QTRY_VERIFY(!tags->fillPending());
        QVERIFY(tags->attrs() > 0);
        QLineEdit* box = tags->row(1).Text1;
        QCOMPARE(dragSelection(w, box, box->rect().center()), Qt::CopyAction);
        QCOMPARE(box->text(), QString("word"));
        QVERIFY(tags->row(1).Check1->isChecked());
        QCOMPARE(w->txtTextNew->text(), QString::fromLatin1(kText));
    }
};

TW_TEST_MAIN(TestToolWindowDrops)
#include "test_toolwindowdrops.moc"
