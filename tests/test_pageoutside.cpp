// What a page may have from outside its site folder: what a browser shows
// from another origin without CORS, media that play and seek, and never a
// byte its script reads; what it asked for in vain, and a page whose process
// died, are told in the bar below it.
#include "tests/support/PageProcess.h"
#include "tests/support/ShownPages.h"
#include "tests/support/TestEnv.h"

#include "components/common/browser/BrowserView.h"
#include "platform/DialogSeam.h"
#include "platform/PageSite.h"

#include <QDirIterator>
#include <QSignalSpy>
#include <QTcpServer>

#include <algorithm>
#include <csignal>
#include <unistd.h>

using namespace tw;
using namespace tw::test;

class TestPageOutside : public QObject {
    Q_OBJECT
    test::TestEnv env;

private slots:
    // A box none of these pages should bring fails its test instead of
    // waiting for a hand.
    void initTestCase() { DialogSeam::startScript(); }

    // A site with its pages in a sub-folder works as on a web server once
    // the work folder is the site's folder; until then, what its pages ask
    // for from above their own folder is refused, and the bar below the page
    // says which file and what sets the site, once for each load of the page.
    // A track is refused as data is: its cues are text the page's script
    // reads. What the engine refuses for want of CORS (a module, a medium
    // asked for with `crossorigin`) is told as well.
    void outsideSiteIsTold_data()
    {
        QTest::addColumn<bool>("workFolderIsSite");
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("inside");  // the title, the work folder holding all
        QTest::addColumn<QString>("outside"); // the title with it elsewhere
        const QByteArray data = R"(<script type="module" src="../js/mod.mjs"></script><script>
const xhr = url => new Promise(done => {
  const r = new XMLHttpRequest();
  r.onload = () => done('read ' + r.responseText);
  r.onerror = () => done('refused');
  r.open('GET', url);
  r.send();
});
window.onload = async () => {
  const got = [await xhr('../data/x.json'), await xhr('../data/x.json?again'), window.moduleRan || 'no module'];
  document.title = 'got ' + got.join('|');
};
</script>)";
        const QByteArray track = R"(<audio src="quiet.wav"><track id="t" kind="subtitles" src="../data/words.vtt">
</audio><script>
const t = document.getElementById('t');
t.onload = () => { document.title = 'got ' + t.track.cues[0].text; };
t.onerror = () => { document.title = 'got refused'; };
t.track.mode = 'hidden';
</script>)";
        // Asked for in CORS mode, which the engine refuses across origins.
        const QByteArray moduleJs = R"(<script type="module" src="../js/plain.js"></script><script>
window.onload = () => { document.title = 'got ' + (window.moduleRan || 'no module'); };
</script>)";
        const QByteArray corsMedium = R"(<audio crossorigin preload="auto" src="../data/sound.wav"
 onloadedmetadata="document.title = 'got sound'" onerror="document.title = 'got refused'"></audio>)";
        for (const bool workFolderIsSite : {false, true}) {
            const char* const where = workFolderIsSite ? "work folder is the site" : "work folder elsewhere";
            QTest::addRow("module of a .js, %s", where) << workFolderIsSite << moduleJs << "got module ran"
                                                        << "got no module";
            QTest::addRow("crossorigin medium, %s", where) << workFolderIsSite << corsMedium << "got sound"
                                                           << "got refused";
            QTest::addRow("data, %s", where) << workFolderIsSite << data
                                             << "got read \"site data\"|read \"site data\"|module ran"
                                             << "got refused|refused|no module";
            QTest::addRow("track, %s", where) << workFolderIsSite << track << "got secret words" << "got refused";
        }
    }
    void outsideSiteIsTold()
    {
        QFETCH(bool, workFolderIsSite);
        QFETCH(QByteArray, page);
        QFETCH(QString, inside);
        QFETCH(QString, outside);
        const QString root = PageSite::resolved(env.root()) + QStringLiteral("/told/");
        const QStringList outsideFiles = {
            env.writeFile("told/data/x.json", "\"site data\""),
            env.writeFile("told/js/mod.mjs", "window.moduleRan = 'module ran';"),
            env.writeFile("told/data/words.vtt", "WEBVTT\n\n00:00.000 --> 00:05.000\nsecret words\n"),
            env.writeFile("told/js/plain.js", "window.moduleRan = 'module ran';"),
            env.writeFile("told/data/sound.wav", wav(1)),
        };
        env.writeFile("told/pages/quiet.wav", wav(1));
        // The first file the page asked for in vain.
        const auto names = [&](const QString& notice) {
            return std::any_of(outsideFiles.begin(), outsideFiles.end(),
                               [&notice](const QString& file) { return notice.contains(file); })
                && notice.contains(QStringLiteral("side bar \u203a Load \u203a Folder"));
        };
        const QString pagePath =
            env.writeFile("told/pages/a.html", "<html><head><title>loading</title></head><body>" + page + "</body></html>");
        const QString work = workFolderIsSite ? root : QString();
        PageSite::setWorkFolderSource([work] { return work; });
        auto view = shownView();
        QSignalSpy told(view.get(), &BrowserView::outsideSite);
        view->navigateToFile(pagePath);
        QVERIFY(titleBecomes(*view, QStringLiteral("got ")));
        if (workFolderIsSite) {
            QCOMPARE(view->title(), inside);
            QCOMPARE(told.count(), 0);
            QCOMPARE(view->notice(), QString());
        } else {
            QCOMPARE(view->title(), outside);
            QTRY_COMPARE_WITH_TIMEOUT(told.count(), 1, RenderTimeout);
            QVERIFY2(names(view->notice()), qPrintable(view->notice()));
            // Told again for the next load of the page, once.
            view->refresh();
            QVERIFY(QTest::qWaitFor([&] { return view->isLoading(); }, RenderTimeout));
            QVERIFY(QTest::qWaitFor([&] { return !view->isLoading() && view->title().startsWith("got "); },
                                    RenderTimeout));
            QTRY_COMPARE_WITH_TIMEOUT(told.count(), 2, RenderTimeout);
            QVERIFY2(names(view->notice()), qPrintable(view->notice()));
        }
        PageSite::setWorkFolderSource(nullptr);
    }

    // A page whose process dies (it crashed, or the system ended it when
    // memory ran out) is told in the bar below it instead of leaving a blank
    // page; a load it was in ends, failed, so no owner waits for it; and the
    // next navigation or a refresh starts the page afresh and clears the bar.
    void deadPageIsToldAndShownAfresh_data()
    {
        QTest::addColumn<bool>("midLoad");
        QTest::addColumn<bool>("byRefresh");
        QTest::newRow("shown, next navigation") << false << false;
        QTest::newRow("shown, refresh") << false << true;
        QTest::newRow("mid-load, next navigation") << true << false;
        QTest::newRow("mid-load, refresh") << true << true;
    }
    void deadPageIsToldAndShownAfresh()
    {
        QFETCH(bool, midLoad);
        QFETCH(bool, byRefresh);
        // A picture from a server that never answers keeps the load running.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        const QByteArray hang =
            midLoad ? QStringLiteral("<img src=\"http://127.0.0.1:%1/never.png\">").arg(silent.serverPort()).toUtf8()
                    : QByteArray();
        const QString page =
            env.writeFile("dead/page.html", "<html><head><title>first</title></head><body>" + hang + "</body></html>");
        auto view = shownView();
        QSignalSpy finished(view.get(), &BrowserView::loadFinished);
        view->navigateToFile(page);
        QVERIFY(QTest::qWaitFor(
            [&] { return view->title() == "first" && view->isLoading() == midLoad && test::pageProcessPid(*view) > 0; },
            RenderTimeout));
        const qint64 pid = test::pageProcessPid(*view);
        QVERIFY(pid != ::getpid());
        finished.clear();

        QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
        QVERIFY2(QTest::qWaitFor([&] { return !view->notice().isEmpty(); }, RenderTimeout), "nothing told");
        QVERIFY2(view->notice().contains(QStringLiteral("stopped")), qPrintable(view->notice()));
        QVERIFY(!view->isLoading());
        QCOMPARE(finished.count(), midLoad ? 1 : 0);
        if (midLoad)
            QCOMPARE(finished.at(0).at(0).toBool(), false);

        env.writeFile("dead/page.html", "<html><head><title>again</title></head><body>shown</body></html>");
        if (byRefresh)
            view->refresh();
        else
            view->navigateToFile(page);
        QVERIFY2(QTest::qWaitFor([&] { return view->title() == "again" && !view->isLoading(); }, RenderTimeout),
                 qPrintable(view->title()));
        QCOMPARE(view->notice(), QString());
        QVERIFY(test::pageProcessPid(*view) > 0 && test::pageProcessPid(*view) != pid);
    }

    // The bar speaks for the program: a page that writes the engine's own
    // words of a refusal to its console names no file by them.
    void pageWordsTellNothing()
    {
        const QString secret = env.writeFile("words/outside/secret.txt", "secret");
        const QString page = env.writeFile("words/pages/a.html", QByteArray(R"(<html><head><title>loading</title></head>
<body><script>
const address = location.origin + 'FILE';
console.error("Access to script at '" + address + "' from origin '" + location.origin
              + "' has been blocked by CORS policy: No 'Access-Control-Allow-Origin' header is present.");
setTimeout(() => { document.title = 'got written'; }, 500);
</script></body></html>)")
                .replace("FILE", QUrl::fromLocalFile(secret).path(QUrl::FullyEncoded).toUtf8()));
        PageSite::setWorkFolderSource([] { return QString(); });
        auto view = shownView();
        QSignalSpy told(view.get(), &BrowserView::outsideSite);
        view->navigateToFile(page);
        QVERIFY(titleBecomes(*view, QStringLiteral("got ")));
        PageSite::setWorkFolderSource(nullptr);
        QCOMPARE(told.count(), 0);
        QCOMPARE(view->notice(), QString());
    }

    // A style sheet from above the page's folder (pages in a sub-folder, no
    // work folder set) reads its own files from beside it, as a browser
    // does: a sheet it imports, a font and a picture; what the page itself
    // may not have from there (a dot-folder's sheet, a file not a style
    // sheet) it may not have through the sheet either.
    void outsideStyleSheetReadsItsOwnFolder()
    {
        QString font;
        for (QDirIterator it(QStringLiteral("/usr/share/fonts"), {"*.ttf", "*.otf"}, QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext() && font.isEmpty();)
            font = it.next();
        if (font.isEmpty())
            QSKIP("no font file on this machine");
        env.writeFile(QString::fromUtf8("sheet/css #1 ü/font.ttf"), test::bytesOf(font));
        env.writeFile(QString::fromUtf8("sheet/css #1 ü/pic.png"), png(9));
        env.writeFile(QString::fromUtf8("sheet/css #1 ü/more.css"), "body { padding-left: 5px; }");
        env.writeFile(QString::fromUtf8("sheet/css #1 ü/.hidden/dot.css"), "body { padding-top: 3px; }");
        env.writeFile(QString::fromUtf8("sheet/css #1 ü/notes.txt"), "body { padding-bottom: 4px; }");
        env.writeFile(QString::fromUtf8("sheet/css #1 ü/site.css"), R"(@import "more.css";
@import ".hidden/dot.css";
@import "notes.txt";
@font-face { font-family: Own; src: url(font.ttf); }
body { margin-left: 7px; font-family: Own; }
#p { background-image: url("pic.png"); }
)");
        const QString page = env.writeFile("sheet/pages/page.html", R"(<html><head><title>loading</title>
<link rel="stylesheet" href="../css%20%231%20%C3%BC/site.css"></head><body><p id="p">text</p><script>
window.onload = async () => {
  const style = getComputedStyle(document.body);
  const faces = await document.fonts.load('12px Own').catch(() => []);
  // The picture's address as the sheet resolved it, loaded as the sheet loads it.
  const address = getComputedStyle(document.getElementById('p')).backgroundImage.slice(5, -2);
  const picture = await new Promise(done => {
    const image = new Image();
    image.onload = () => done(image.naturalWidth);
    image.onerror = () => done('no picture');
    image.src = address;
  });
  document.title = 'got ' + [style.marginLeft, style.paddingLeft, style.paddingTop, style.paddingBottom,
                             faces.length, picture].join('|');
};
</script></body></html>)");
        QCOMPARE(titleOnItsOwn(page), QStringLiteral("got 7px|5px|0px|0px|1|9"));
    }

    // Media from outside the site play and seek as from a web server: the
    // engine asks for the rest of the file from the place sought, again and
    // again while the page is shown. Every name of a medium the engine
    // plays is a medium's (the sound here is the same under each).
    void outsideMediaSeeks()
    {
        const QStringList extensions = {"wav", "oga", "opus", "m4a", "flac", "ogv", "weba"};
        QStringList expected;
        for (const QString& extension : extensions) {
            env.writeFile("media/sounds/long." + extension, wav(300));
            expected << extension + "=300.0|250.0|5.0|290.0";
        }
        QByteArray html = R"(<html><head><title>loading</title></head><body><script>
const play = extension => new Promise(played => {
  const a = document.createElement('audio');
  const when = (what, act) => new Promise(done => { a.addEventListener(what, () => done(), {once: true}); act(); });
  const to = async at => { await when('seeked', () => { a.currentTime = at; }); return a.currentTime.toFixed(1); };
  a.onerror = () => played(extension + '=error');
  a.addEventListener('loadedmetadata', async () => {
    const got = [a.duration.toFixed(1), await to(250), await to(5), await to(290)];
    played(extension + '=' + got.join('|'));
  }, {once: true});
  a.preload = 'auto';
  a.src = '../sounds/long.' + extension;
  document.body.append(a);
});
(async () => {
  const got = [];
  for (const extension of 'EXTENSIONS'.split(' '))
    got.push(await play(extension));
  document.title = 'got ' + got.join(' ');
})();
</script></body></html>)";
        const QString page = env.writeFile("media/pages/play.html",
                                           html.replace("EXTENSIONS", extensions.join(' ').toLatin1()));
        QCOMPARE(titleOnItsOwn(page), "got " + expected.join(' '));
    }

    // Media of an outside page shown in a frame seek while the page holding
    // the frame is shown, and are let go with it, as the page's own are.
    void outsideFramesMediaGoWithThePage()
    {
        const QString sound = PageSite::resolved(env.writeFile("framed/sounds/long.wav", wav(300)));
        env.writeFile("framed/player/player.html", R"(<html><body>
<audio id="a" preload="auto" src="../sounds/long.wav"></audio><script>
const a = document.getElementById('a');
const when = (what, act) => new Promise(done => { a.addEventListener(what, () => done(), {once: true}); act(); });
const to = async at => { await when('seeked', () => { a.currentTime = at; }); return a.currentTime.toFixed(1); };
a.onerror = () => parent.postMessage('error', '*');
a.addEventListener('loadedmetadata', async () => {
  parent.postMessage([a.duration.toFixed(1), await to(250), await to(5)].join('|'), '*');
}, {once: true});
</script></body></html>)");
        const QString page = env.writeFile("framed/pages/page.html", R"(<html><head><title>loading</title></head>
<body><iframe src="../player/player.html"></iframe><script>
addEventListener('message', e => { document.title = 'got ' + e.data; });
</script></body></html>)");
        PageSite::setWorkFolderSource([] { return QString(); });
        auto view = shownView();
        view->navigateToFile(page);
        const bool played = titleBecomes(*view, QStringLiteral("got "));
        PageSite::setWorkFolderSource(nullptr);
        QVERIFY(played);
        QCOMPARE(view->title(), QStringLiteral("got 300.0|250.0|5.0"));
        QVERIFY(openOn(sound) > 0);
        view.reset();
        QTRY_COMPARE_WITH_TIMEOUT(openOn(sound), 0, 5000);
    }
};

TW_TEST_MAIN(TestPageOutside)
#include "test_pageoutside.moc"
