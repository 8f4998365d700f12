// Link text from file paths under the link options, the slash conversion and
// the two path splitters; a real folder with symbolic links for the HTML
// folder reached another way.
#include "model/Options.h"
#include "model/FileTypeList.h"
#include "shell/LinkConvert.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>

using namespace tw;

// Each test sets the shared options through setOptions, and cleanup puts them back to mode 0 with
// every switch off and no HTML folder, so no case sees settings left by an earlier one.
class TestLinkConvert : public QObject {
    Q_OBJECT
    test::TestEnv env;

    // Writes the process-wide options and the work folder's HTML folder that the link conversion
    // reads; the three option fields each go through their own update call and capital tags
    // through their own setter.
    void setOptions(int mode, bool slash, bool addFile, bool capital, const QString& htmlFolder)
    {
        optionsStore().update([&](Options& o) { o.convertMode = mode; });
        optionsStore().update([&](Options& o) { o.convertSlash = slash; });
        optionsStore().update([&](Options& o) { o.addFile = addFile; });
        optionsStore().setCapitalTags(capital);
        workFolders().htmlFolder = htmlFolder;
    }

private slots:
    // Qt Test calls this after each test, so the options left by the last case never reach the
    // next.
    void cleanup() { setOptions(0, false, false, false, QString()); }

    void pathToLinkCases_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("slash");
        QTest::addColumn<bool>("addFile");
        QTest::addColumn<bool>("capital");
        QTest::addColumn<QString>("htmlFolder");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");

        const QString web = QStringLiteral("/home/u/web/");
        const QString gif = QStringLiteral("/home/u/web/img/a.gif");
        QTest::newRow("full path stays whole") << 0 << false << false << false << web << gif << gif;
        // Mode 3 is neither file name nor relative, so it falls back to the full path just as mode
        // 0 does.
        QTest::newRow("unknown mode stays whole") << 3 << false << false << false << web << gif << gif;
        // Mode 2 strips the HTML folder "/home/u/web/" from the front of the path, leaving
        // "img/a.gif".
        QTest::newRow("relative inside the folder") << 2 << false << false << false << web << gif << "img/a.gif";
        // The path has no backslash, so converting slashes changes nothing here.
        QTest::newRow("relative, slashes converted") << 2 << true << false << false << web << gif << "img/a.gif";
        // Letter case counts in paths: "Web" is another folder.
        QTest::newRow("relative, other letter case is outside")
            << 2 << false << false << false << web << "/home/u/Web/img/a.gif" << "/home/u/Web/img/a.gif";
        QTest::newRow("relative, outside the folder")
            << 2 << false << false << false << web << "/srv/site/a.gif" << "/srv/site/a.gif";
        // The folder is stripped as text, so without its final slash "/home/u/web" leaves
        // "/img/a.gif" with the slash in front.
        QTest::newRow("relative, folder without its final slash")
            << 2 << false << false << false << "/home/u/web" << gif << "/img/a.gif";
        // With no HTML folder there is nothing to be relative to, and the path stays whole.
        QTest::newRow("relative, no folder") << 2 << false << false << false << "" << gif << gif;
        QTest::newRow("file name only") << 1 << false << false << false << web << gif << "a.gif";
        // The file prefix goes before the converted text; with a full path starting at "/" it
        // gives three slashes, as the full-path row shows.
        QTest::newRow("file name with file prefix") << 1 << false << true << false << web << gif << "file://a.gif";
        // With capital tags on, the prefix itself is written in capitals.
        QTest::newRow("prefix in the tag case") << 1 << false << true << true << web << gif << "FILE://a.gif";
        QTest::newRow("full path with file prefix")
            << 0 << false << true << false << web << gif << "file:///home/u/web/img/a.gif";
        // A backslash is part of a name here; converted, it separates.
        QTest::newRow("backslash converted") << 0 << true << false << false << web << "img\\a.gif" << "img/a.gif";
        // Left unconverted, the backslash is encoded as %5C instead of separating.
        QTest::newRow("backslash kept is encoded") << 0 << false << false << false << web << "img\\a.gif"
                                                   << "img%5Ca.gif";
        // A blank becomes %20, "#" becomes %23 and "%" becomes %25, after the folder is stripped
        // and the prefix added.
        QTest::newRow("blank, hash and percent encoded")
            << 2 << false << true << false << web << "/home/u/web/my pics/#1 100%.gif"
            << "file://my%20pics/%231%20100%25.gif";
        // "é" is two bytes in UTF-8, C3 and A9, each encoded on its own.
        QTest::newRow("non-ASCII name encoded as UTF-8")
            << 1 << false << false << false << web << "/home/u/web/café.gif" << "caf%C3%A9.gif";
    }
    void pathToLinkCases()
    {
        QFETCH(int, mode);
        QFETCH(bool, slash);
        QFETCH(bool, addFile);
        QFETCH(bool, capital);
        QFETCH(QString, htmlFolder);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        setOptions(mode, slash, addFile, capital, htmlFolder);
        // pathToLink takes its argument by reference and rewrites it, so both the result and the
        // argument must equal the expected text.
        QString argument = path;
        QCOMPARE(pathToLink(argument), expected);
        QCOMPARE(argument, expected);
    }

    // The HTML folder named through a symbolic link is the same folder; a
    // folder whose name differs only in letter case is not; a file that is
    // itself a link keeps its own name.
    void relativeThroughLinks()
    {
        const QString root = env.root();
        QVERIFY(QDir().mkpath(root + "real/img"));
        QVERIFY(QDir().mkpath(root + "Real/img"));
        env.writeFile("real/img/a.gif", "GIF");
        env.writeFile("Real/img/a.gif", "GIF");
        // "web" becomes a symbolic link to "real", and "b.gif" a link to "a.gif" in the same
        // folder.
        QVERIFY(QFile::link(root + "real", root + "web"));
        QVERIFY(QFile::link(root + "real/img/a.gif", root + "real/img/b.gif"));

        setOptions(2, false, false, false, root + "web/");
        QString path = root + "real/img/a.gif";
        QCOMPARE(pathToLink(path), QString("img/a.gif"));
        path = root + "real/img/b.gif";
        // The link file keeps its own name "b.gif" rather than that of the file it points to.
        QCOMPARE(pathToLink(path), QString("img/b.gif"));
        path = root + "Real/img/a.gif";
        // "Real" differs from the linked "real" only in letter case, so it is another folder and
        // the path stays whole.
        QCOMPARE(pathToLink(path), root + "Real/img/a.gif");

        // The reverse case: the folder is named directly and the path goes through the link.
        setOptions(2, false, false, false, root + "real/");
        path = root + "web/img/a.gif";
        QCOMPARE(pathToLink(path), QString("img/a.gif"));
    }

    void slashPathCases_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("every backslash") << "a\\b\\\\c\\" << "a/b//c/";
        QTest::newRow("none") << "/a/b.htm" << "/a/b.htm";
        QTest::newRow("empty") << "" << "";
    }
    void slashPathCases()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(slashPath(text), expected);
        QCOMPARE(text, expected);
    }

    void splitCases_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::newRow("bare file name") << "b.htm" << "" << "b.htm";
        QTest::newRow("full path") << "/a/b.htm" << "/a/" << "b.htm";
        QTest::newRow("folder only") << "/a/" << "/a/" << "";
        // Unlike pathToLink without conversion, the splitters take a backslash as a separator.
        QTest::newRow("backslash") << "a\\b.htm" << "a\\" << "b.htm";
        // The last separator of either kind decides where the folder ends.
        QTest::newRow("last of both kinds") << "/x\\y/z.htm" << "/x\\y/" << "z.htm";
        QTest::newRow("backslash last") << "/x/y\\z.htm" << "/x/y\\" << "z.htm";
        QTest::newRow("empty") << "" << "" << "";
    }
    void splitCases()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QFETCH(QString, name);
        // The folder keeps its final separator, so in every row the folder followed by the name
        // gives back the path.
        QCOMPARE(pathFolder(path), folder);
        QCOMPARE(pathFileName(path), name);
    }
};

TW_TEST_MAIN(TestLinkConvert)
#include "test_linkconvert.moc"
