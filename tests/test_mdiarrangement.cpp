// Arrangements of the document windows: the tiles cover the area without
// overlap, wrap into more lanes when strips would get too thin, and the
// window commands arrange, maximise and minimise the document windows.
#include "tests/support/TestEnv.h"

#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "shell/MainWindow.h"
#include "shell/MdiArrangement.h"
#include "shell/Startup.h"

#include <QMdiArea>
#include <QMdiSubWindow>

using namespace tw;

// tileRects is tested as a plain function on a fixed area; each window-command test starts its own
// Shell instead of using a fixture.
class TestMdiArrangement : public QObject {
    Q_OBJECT
    test::TestEnv env;

    // Creation order makes docs[i] the i-th window made, which is the order the tiling checks
    // expect along the strips.
    static QList<QMdiSubWindow*> windows(Shell& shell)
    {
        return shell.mainWindow()->documents()->subWindowList(QMdiArea::CreationOrder);
    }

private slots:
    // "lanes" is the expected number of distinct lane starts; the tile thickness is never allowed
    // below 60, so a lane holds area length / 60 tiles.
    void tilesCoverTheArea_data()
    {
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("lanes");
        QTest::newRow("one") << true << 1 << 1;
        QTest::newRow("three strips") << true << 3 << 1;
        QTest::newRow("three columns") << false << 3 << 1;
        QTest::newRow("uneven split") << true << 7 << 1;
        // 600 / 60 = 10 strips a lane.
        QTest::newRow("wraps into lanes") << true << 25 << 3;
        // 800 / 60 = 13 strips a lane.
        QTest::newRow("vertical wraps") << false << 14 << 2;
    }
    // Rectangles that all lie inside the area, do not overlap each other and add up to the area's
    // size must cover it exactly.
    void tilesCoverTheArea()
    {
        QFETCH(bool, horizontal);
        QFETCH(int, n);
        QFETCH(int, lanes);
        // The origin at (5, 7) instead of (0, 0) makes a tiler that ignores the area's top-left
        // corner fail the containment check.
        const QRect area(5, 7, 800, 600);
        const QList<QRect> rects = tileRects(area, n, horizontal, 60);
        QCOMPARE(int(rects.size()), n);
        long long covered = 0;
        QSet<int> laneStarts;
        for (int i = 0; i < n; ++i) {
            QVERIFY(area.contains(rects[i]));
            covered += static_cast<long long>(rects[i].width()) * rects[i].height();
            // Horizontal strips stack inside a lane, so lanes differ by their left edge; vertical
            // columns differ by their top edge.
            laneStarts.insert(horizontal ? rects[i].left() : rects[i].top());
            for (int j = 0; j < i; ++j)
                QVERIFY2(!rects[i].intersects(rects[j]), qPrintable(QString("%1 and %2").arg(i).arg(j)));
        }
        QCOMPARE(covered, static_cast<long long>(area.width()) * area.height());
        QCOMPARE(int(laneStarts.size()), lanes);
        // Zero windows gives an empty list rather than an error.
        QVERIFY(tileRects(area, 0, horizontal, 60).isEmpty());
    }

    void windowCommandsArrangeTheDocuments()
    {
        Shell shell;
        QVERIFY(shell.start());
        shell.mainWindow()->resize(1000, 1200);
        for (int i = 0; i < 3; ++i)
            QVERIFY(newDocumentWindow());
        QList<QMdiSubWindow*> docs = windows(shell);
        QCOMPARE(int(docs.size()), 3);
        // The viewport is read once, after the resize, and serves as the reference size for every
        // arrangement that follows.
        const QRect viewport = shell.mainWindow()->documents()->viewport()->rect();

        // One window is maximised first to check that tiling brings it back to normal.
        docs[1]->showMaximized();
        shell.runmacro("TILEHORIZONTAL");
        for (int i = 0; i < 3; ++i) {
            QVERIFY(!docs[i]->isMaximized());
            QCOMPARE(docs[i]->geometry().width(), viewport.width());
            // QRect::bottom() is top + height - 1, so the next strip starting at bottom + 1 means
            // no gap and no overlap.
            if (i > 0)
                QCOMPARE(docs[i]->geometry().top(), docs[i - 1]->geometry().bottom() + 1);
        }

        shell.runmacro("window|tilevertical");
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(docs[i]->geometry().height(), viewport.height());
            if (i > 0)
                QCOMPARE(docs[i]->geometry().left(), docs[i - 1]->geometry().right() + 1);
        }

        // Cascading is only checked for distinct top-left corners, not for a particular offset.
        shell.runmacro("CASCADE");
        QVERIFY(docs[0]->geometry().topLeft() != docs[1]->geometry().topLeft());
        QVERIFY(docs[1]->geometry().topLeft() != docs[2]->geometry().topLeft());

        // MAXIMISE and the minimise command act on the active sub-window, so docs[2] is made
        // active first.
        shell.mainWindow()->documents()->setActiveSubWindow(docs[2]);
        shell.runmacro("MAXIMISE");
        QVERIFY(docs[2]->isMaximized());
        shell.runmacro("TOOLBAR|MNUMINIMISE");
        QVERIFY(docs[2]->isMinimized());

        // A minimised window stays out of the tiling.
        shell.runmacro("TILEVERTICAL");
        QVERIFY(docs[2]->isMinimized());
        // With docs[2] minimised, the two remaining windows split the full width between them.
        QCOMPARE(docs[0]->geometry().width() + docs[1]->geometry().width(), viewport.width());
    }

    // Every window command run with no documents open must finish without making a window.
    void windowStateCommandsWithoutDocuments()
    {
        Shell shell;
        QVERIFY(shell.start());
        for (const char* c : {"CASCADE", "TILEHORIZONTAL", "TILEVERTICAL", "MAXIMISE", "MINIMISE"})
            shell.runmacro(c);
        QVERIFY(windows(shell).isEmpty());
    }
};

TW_TEST_MAIN(TestMdiArrangement)
#include "test_mdiarrangement.moc"
