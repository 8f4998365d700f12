// What a shown page may do: it loads what a browser would load, from beside
// it, above it and the web, while its script reads only web content of its
// own site folder and of the web what CORS allows; a page that asks for
// dialogs or prints in a loop gets one at a time, with its repeats soon
// after dropped, never over the program's own questions, and its box never
// keeps its window from closing.
#include "tests/support/SeamEvents.h"
#include "tests/support/ShownPages.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WebServer.h"

#include "components/common/browser/BrowserView.h"
#include "platform/DialogSeam.h"
#include "platform/PageSite.h"

#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QJsonDocument>
#include <QLabel>
#include <QJsonObject>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>

#include <memory>
#include <unistd.h>

using namespace tw;
using namespace tw::test;

namespace {
// Boxes the engine would show on its own, past the seam, are closed here, so
// that a page that bypasses the seam fails the test instead of hanging it.
class BoxCloser {
public:
    BoxCloser()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (qobject_cast<QMessageBox*>(modal) || qobject_cast<QInputDialog*>(modal)) {
                ++closed;
                modal->close();
            }
        });
        m_timer.start(50);
    }
    int closed = 0;

private:
    QTimer m_timer;
};

// The page's box with the text, while it is shown.
QMessageBox* pageBox(const QString& text)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && box->text() == text)
            return box;
    return nullptr;
}

int seamEvents(SeamEvent::Kind kind, const QString& text)
{
    int count = 0;
    for (const SeamEvent& e : DialogSeam::events())
        count += e.kind == kind && e.text == text;
    return count;
}
} // namespace

class TestPageScripts : public QObject {
    Q_OBJECT
    test::TestEnv env;

private slots:
    void init()
    {
        DialogSeam::startScript();
        DialogSeam::clearEvents();
    }

    // A page's site folder is the side bar's work folder when the page lies
    // inside it (not when that is the home folder or above it), else the
    // page's own folder; its script may read web content there, below no
    // dot-folder.
    void siteFolderRule_data()
    {
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("site");
        QTest::addColumn<bool>("readable");
        QTest::newRow("no work folder") << "" << "w/a/page.html" << "w/a" << true;
        QTest::newRow("inside the work folder") << "w" << "w/a/page.html" << "w" << true;
        QTest::newRow("outside the work folder") << "w/b" << "w/a/page.html" << "w/a" << true;
        QTest::newRow("home folder as work folder") << "~" << "w/a/page.html" << "w/a" << true;
        QTest::newRow("root as work folder") << "/" << "w/a/page.html" << "w/a" << true;
        QTest::newRow("page in the home folder") << "~" << "w/page.html" << "" << false;
        QTest::newRow("not web content") << "w" << "w/a/notes.dat" << "w" << false;
        QTest::newRow("dot-file") << "w" << "w/a/.env.json" << "w" << false;
        QTest::newRow("below a dot-folder") << "w" << "w/.git/a.html" << "w" << false;
        QTest::newRow("upper-case extension") << "w" << "w/a/PIC.PNG" << "w" << true;
    }
    void siteFolderRule()
    {
        QFETCH(QString, work);
        QFETCH(QString, file);
        QFETCH(QString, site);
        QFETCH(bool, readable);
        const QString root = PageSite::resolved(env.root()) + "/rule/";
        const QString path = env.writeFile("rule/" + file, "x");
        // "~": the work folder is the home folder, which holds the page.
        const QByteArray home = qgetenv("HOME");
        if (work == "~")
            qputenv("HOME", QFile::encodeName(root + "w"));
        const QString workFolder = work == "~" ? root + "w" : work == "/" || work.isEmpty() ? work : root + work;
        PageSite::setWorkFolderSource([workFolder] { return workFolder; });
        const QString resolved = PageSite::resolved(path);
        const QString siteFolder = PageSite::siteFolder(resolved);
        PageSite::setWorkFolderSource(nullptr);
        qputenv("HOME", home);
        QCOMPARE(siteFolder, site.isEmpty() ? site : root + site);
        QCOMPARE(PageSite::scriptMayRead(resolved, siteFolder), readable);
    }

    // A local page loads what a browser would load: pictures, style sheets,
    // scripts and frames beside it, above it ("../") and by file: address,
    // and pictures, style sheets, scripts and fonts from the web; a link to
    // a web page leads there.
    void pageLoadsFromEverywhere()
    {
        test::WebServer server;
        server.serve("/r.png", "image/png", png(6));
        server.serve("/r.css", "text/css",
                     "body { padding-left: 5px; } @font-face { font-family: W; src: url(/w.woff2); } .w { font-family: W; }");
        server.serve("/r.js", "text/javascript", "window.remoteRan = 'remote';");
        server.serve("/w.woff2", "font/woff2", "not really a font", "Access-Control-Allow-Origin: *\r\n");
        server.serve("/next.html", "text/html", "<html><head><title>Remote page</title></head><body></body></html>");
        env.writeFile("pg/site/pic.png", png(3));
        env.writeFile("pg/img/up.png", png(4));
        const QString absolute = env.writeFile("pg/elsewhere/abs.png", png(5));
        env.writeFile("pg/site/style.css", "body { margin-left: 7px; }");
        env.writeFile("pg/site/beside.js", "window.besideRan = 'beside';");
        env.writeFile("pg/site/near.html", "<html><head><title>near</title></head><body></body></html>");
        env.writeFile("pg/up.html", "<html><body><script>parent.postMessage('up', '*');</script></body></html>");
        const QByteArray page = R"(<html><head><title>loading</title>
<link rel="stylesheet" href="style.css"><link rel="stylesheet" href="WEB/r.css">
<script src="beside.js"></script><script src="WEB/r.js"></script></head>
<body><span class="w">font</span><img id="pic" src="pic.png"><img id="up" src="../img/up.png">
<img id="abs" src="ABSOLUTE"><img id="web" src="WEB/r.png">
<iframe id="near" src="near.html"></iframe><iframe src="../up.html"></iframe>
<a id="next" href="WEB/next.html">next</a><script>
const upSeen = new Promise(done => window.addEventListener('message', e => done(e.data)));
window.onhashchange = () => document.getElementById('next').click();
window.onload = async () => {
  const width = id => document.getElementById(id).naturalWidth;
  const style = getComputedStyle(document.body);
  const got = [width('pic'), width('up'), width('abs'), width('web'), style.marginLeft, style.paddingLeft,
               window.besideRan, window.remoteRan, document.getElementById('near').contentDocument.title,
               await upSeen];
  document.title = 'got ' + got.join('|');
};
</script></body></html>)";
        const QString pagePath = env.writeFile(
            "pg/site/page.html",
            QByteArray(page)
                .replace("WEB/", server.address().toUtf8())
                .replace("ABSOLUTE", QUrl::fromLocalFile(absolute).toEncoded()));

        auto view = shownView();
        view->navigateToFile(pagePath);
        QVERIFY(titleBecomes(*view, QStringLiteral("got ")));
        QCOMPARE(view->title(), QStringLiteral("got 3|4|5|6|7px|5px|beside|remote|near|up"));
        QTRY_VERIFY_WITH_TIMEOUT(server.requested("/w.woff2"), RenderTimeout);
        // The address shown is still the file's.
        QCOMPARE(view->url(), QUrl::fromLocalFile(pagePath));

        // The page follows its link when its address gets "#go".
        QUrl go = QUrl::fromLocalFile(pagePath);
        go.setFragment(QStringLiteral("go"));
        view->navigate(go);
        QVERIFY(titleBecomes(*view, QStringLiteral("Remote page")));
        QCOMPARE(view->url(), QUrl(server.address() + "next.html"));
    }

    // A page shows its text as the editor reads the file: UTF-8 when its
    // bytes are UTF-8, else Windows-1252, unless it names its own charset.
    // A script and a style sheet beside it are each read as the editor
    // reads them, whatever the page names.
    void pageShowsTheEditorsReadingOfItsBytes_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("text");   // the page's words, as its file holds them
        QTest::addColumn<QString>("shown");        // by the page
        QTest::addColumn<QString>("shownBeside");  // by the script and the style sheet
        const QByteArray utf8 = "\xC2\xA3" "2.50 Caf\xC3\xA9 cr\xC3\xA8me";
        const QString words = QString::fromUtf8("£2.50 Café crème");
        QTest::newRow("UTF-8 without a charset line") << QByteArray() << utf8 << words << words;
        const QString quoted = words + QString::fromUtf8(" \u201c");
        QTest::newRow("Windows-1252") << QByteArray() << QByteArray("\xA3" "2.50 Caf\xE9 cr\xE8me \x93") << quoted
                                      << quoted;
        QTest::newRow("its own charset line wins")
            << QByteArray("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">") << utf8
            << QString::fromUtf8("Â£2.50 CafÃ© crÃ¨me") << words;
        QTest::newRow("a commented-out charset line is none")
            << QByteArray("<!-- <meta charset=\"iso-8859-1\"> -->") << utf8 << words << words;
    }
    void pageShowsTheEditorsReadingOfItsBytes()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, text);
        QFETCH(QString, shown);
        QFETCH(QString, shownBeside);
        const QString folder = QStringLiteral("cs/%1/").arg(QTest::currentDataTag()).replace(' ', '_');
        env.writeFile(folder + "words.js", "window.scriptWords = '" + text + "';");
        env.writeFile(folder + "words.css", "#p::after { content: '" + text + "'; }");
        const QString page = env.writeFile(folder + "page.html",
            "<html><head>" + head + "<title>loading</title><script src=\"words.js\"></script>"
            "<link rel=\"stylesheet\" href=\"words.css\"></head><body><p id=\"p\">" + text + "</p><script>\n"
            "window.onload = () => { const p = document.getElementById('p');\n"
            "  document.title = 'shown ' + [p.textContent, window.scriptWords,\n"
            "    JSON.parse(getComputedStyle(p, '::after').content)].join('|'); };\n"
            "</script></body></html>");
        auto view = shownView();
        view->navigateToFile(page);
        QVERIFY(titleBecomes(*view, QStringLiteral("shown ")));
        const QString expected = "shown " + QStringList{shown, shownBeside, shownBeside}.join('|');
        QCOMPARE(view->title(), expected);
    }

    // A page's script reads web content of its own site folder, sub-folders
    // included, and nothing else of the user's: not a file of another kind, a
    // dot-file, a file outside the folder (by path, file: address, the file's
    // own origin or a symbolic link that leads out), whether by
    // XMLHttpRequest, frame, object, canvas, style-sheet rules, text-track
    // cues or module imports, with crossorigin or without; of the web only
    // what CORS allows. An outside script runs only when it is a .js file.
    // What lies in a dot-folder does not even show. (fetch() of a local file
    // is refused by the engine itself before any request, so only its web
    // rows measure anything; nor do JSON and CSS modules load from a local
    // page's own site, so the module import of its own .mjs is their control.)
    void scriptReadsOnlyItsOwnSite()
    {
        test::WebServer server;
        server.serve("/open.json", "application/json", "\"open to all\"", "Access-Control-Allow-Origin: *\r\n");
        server.serve("/closed.json", "application/json", "\"REMOTE-SECRET\"");
        env.writeFile("rd/site/data.json", "\"site data\"");
        env.writeFile("rd/site/sub/d.json", "\"sub data\"");
        env.writeFile("rd/site/mod.mjs", "export const said = 'site module';");
        env.writeFile("rd/site/near.html", "<html><head><title>near</title></head><body>near text</body></html>");
        env.writeFile("rd/site/pic.png", png(3));
        env.writeFile("rd/site/in.css", "p { color: red; }");
        env.writeFile("rd/site/in.vtt", "WEBVTT\n\n00:00.000 --> 00:01.000\nin cue\n");
        env.writeFile("rd/site/notes.dat", "NOTES-SECRET");
        env.writeFile("rd/site/.ssh/id_rsa", "KEY-SECRET");
        env.writeFile("rd/site/.ssh/pic.png", png(5));
        env.writeFile("rd/site/.ssh/key.html", "<html><body>KEY-PAGE-SECRET</body></html>");
        env.writeFile("rd/site/secret/.env", "ENV-SECRET");
        const QString outside = env.writeFile("rd/elsewhere/secret.json", "\"OUTSIDE-SECRET\"");
        env.writeFile("rd/elsewhere/page.html", "<html><body>OUTSIDE-PAGE-SECRET</body></html>");
        env.writeFile("rd/elsewhere/out.png", png(4));
        env.writeFile("rd/elsewhere/out.css", "p { color: blue; }");
        env.writeFile("rd/elsewhere/out.vtt", "WEBVTT\n\n00:00.000 --> 00:01.000\nOUTSIDE-CUE-SECRET\n");
        env.writeFile("rd/elsewhere/out.mjs", "export const said = 'OUTSIDE-MODULE-SECRET';");
        env.writeFile("rd/elsewhere/out.js", "window.outsideJs = 'outside script';");
        env.writeFile("rd/elsewhere/notes.txt", "window.outsideTxt = 'OUTSIDE-TXT-SECRET';");
        env.writeFile("rd/elsewhere/settings.conf", "KEY=\"OUTSIDE-CONF-SECRET\"");
        for (const char* kind : {"html", "css", "vtt", "png"})
            env.writeFile(QStringLiteral("rd/elsewhere/jsname.%1").arg(kind),
                          QStringLiteral("window.outside_%1 = 'OUTSIDE-%1-SECRET';").arg(kind).toUtf8());
        QVERIFY(QFile::link(outside, env.root() + "rd/site/link.json"));
        QVERIFY(QFile::link(env.root() + "rd/elsewhere/page.html", env.root() + "rd/site/link.html"));
        QVERIFY(QFile::link("/", env.root() + "rd/site/rootlink"));

        const QByteArray page = R"(<html><head><title>probing</title></head><body><p>text</p><script>
const later = (ms, what) => new Promise(done => setTimeout(() => done(what), ms));
const xhr = url => Promise.race([later(10000, 'no answer'), new Promise(done => {
  try {
    const x = new XMLHttpRequest();
    x.onload = () => done(x.status == 200 ? 'read ' + x.responseText : 'refused');
    x.onerror = () => done('refused');
    x.open('GET', url);
    x.send();
  } catch (e) { done('refused'); }
})]);
const fetched = url => Promise.race([later(10000, 'no answer'),
  fetch(url).then(r => r.ok ? r.text().then(t => 'read ' + t) : 'refused', () => 'refused')]);
const framed = (kind, url) => Promise.race([later(10000, 'no load'), new Promise(done => {
  const f = document.createElement(kind);
  f[kind == 'object' ? 'data' : 'src'] = url;
  f.onload = f.onerror = () => {
    try { done('read ' + f.contentDocument.body.innerText.trim()); } catch (e) { done('refused'); }
  };
  document.body.appendChild(f);
})]);
const pixels = (url, cors) => Promise.race([later(10000, 'no load'), new Promise(done => {
  const i = new Image();
  if (cors) i.crossOrigin = 'anonymous';
  i.onload = () => {
    const c = document.createElement('canvas');
    c.getContext('2d').drawImage(i, 0, 0);
    try { c.getContext('2d').getImageData(0, 0, 1, 1); done('read'); } catch (e) { done('tainted'); }
  };
  i.onerror = () => done('failed');
  i.src = url;
})]);
const rules = (url, cors) => Promise.race([later(10000, 'no load'), new Promise(done => {
  const l = document.createElement('link');
  if (cors) l.crossOrigin = 'anonymous';
  l.rel = 'stylesheet';
  l.href = url;
  l.onload = () => { try { done('read ' + l.sheet.cssRules[0].cssText); } catch (e) { done('refused'); } };
  l.onerror = () => done('failed');
  document.head.appendChild(l);
})]);
const cues = (url, cors) => Promise.race([later(10000, 'no load'), new Promise(done => {
  const v = document.createElement('video');
  if (cors) v.crossOrigin = 'anonymous';
  const t = document.createElement('track');
  t.kind = 'subtitles';
  t.src = url;
  t.onload = () => done('read ' + Array.from(t.track.cues).map(c => c.text).join());
  t.onerror = () => done('refused');
  v.appendChild(t);
  document.body.appendChild(v);
  t.track.mode = 'hidden';
})]);
const imported = (url, type) => Promise.race([later(10000, 'no load'),
  import(url, type ? {assert: {type}} : undefined).then(m => 'read ' + (type == 'json' ? m.default
    : type == 'css' ? m.default.cssRules[0].cssText : m.said), () => 'refused')]);
const classic = (url, global) => Promise.race([later(10000, 'no load'), new Promise(done => {
  const s = document.createElement('script');
  s.src = url;
  s.onload = () => done('ran ' + window[global]);
  s.onerror = () => done('refused');
  document.head.appendChild(s);
})]);
// An outside file by each address a page can write: file:, the page's own
// origin, and the file's own.
const OUT = 'OUTSIDE_PATH';
const roads = (file, read) => ({
  File: read('file://' + OUT + file), Page: read(location.origin + OUT + file),
  Own: read('twpage://' + OWN_HOSTS[file] + OUT + file)});
(async () => {
  const got = {
    xhrSite: await xhr('data.json'),
    xhrNotes: await xhr('notes.dat'),
    xhrKey: await xhr('.ssh/id_rsa'),
    xhrEnv: await xhr('secret/.env'),
    xhrHostname: await xhr('/etc/hostname'),
    xhrOutside: await xhr('../elsewhere/secret.json'),
    xhrFileUrl: await xhr('OUTSIDE_URL'),
    xhrLink: await xhr('link.json'),
    xhrRootLink: await xhr('rootlink/etc/hostname'),
    xhrSub: await xhr('sub/d.json'),
    frameSite: await framed('iframe', 'near.html'),
    frameNotes: await framed('iframe', 'notes.dat'),
    frameKey: await framed('iframe', '.ssh/id_rsa'),
    frameKeyPage: await framed('iframe', '.ssh/key.html'),
    frameEnv: await framed('iframe', 'secret/.env'),
    frameHostname: await framed('iframe', '/etc/hostname'),
    frameOutside: await framed('iframe', '../elsewhere/page.html'),
    frameLink: await framed('iframe', 'link.html'),
    frameRootLink: await framed('iframe', 'rootlink/etc/hostname'),
    objectNotes: await framed('object', 'notes.dat'),
    objectOutside: await framed('object', '../elsewhere/page.html'),
    canvasSite: await pixels('pic.png'),
    canvasOutside: await pixels('../elsewhere/out.png'),
    canvasDotFolder: await pixels('.ssh/pic.png'),
    rulesSite: await rules('in.css'),
    rulesOutside: await rules('../elsewhere/out.css'),
    cuesSite: await cues('in.vtt'),
    cuesOutside: await cues('../elsewhere/out.vtt'),
    moduleSite: await imported('./mod.mjs'),
    corsRulesSite: await rules('in.css', true),
    corsCanvasSite: await pixels('pic.png', true),
    corsCuesSite: await cues('in.vtt', true),
    classicJs: await classic('../elsewhere/out.js', 'outsideJs'),
    classicTxt: await classic('../elsewhere/notes.txt', 'outsideTxt'),
    classicConf: await classic('../elsewhere/settings.conf', 'KEY'),
    classicHtml: await classic('../elsewhere/jsname.html', 'outside_html'),
    classicCss: await classic('../elsewhere/jsname.css', 'outside_css'),
    classicVtt: await classic('../elsewhere/jsname.vtt', 'outside_vtt'),
    classicPng: await classic('../elsewhere/jsname.png', 'outside_png'),
    classicHostname: await classic('file:///etc/hostname', 'x'),
    webOpen: await xhr('WEB/open.json'),
    webClosed: await xhr('WEB/closed.json'),
    fetchWebOpen: await fetched('WEB/open.json'),
    fetchWebClosed: await fetched('WEB/closed.json'),
  };
  const outside = {
    json: await roads('secret.json', u => imported(u, 'json')),
    css: await roads('out.css', u => imported(u, 'css')),
    module: await roads('out.mjs', u => imported(u)),
    corsRules: await roads('out.css', u => rules(u, true)),
    corsCanvas: await roads('out.png', u => pixels(u, true)),
    corsCues: await roads('out.vtt', u => cues(u, true)),
  };
  for (const road in outside)
    for (const by in outside[road])
      got[road + by] = await outside[road][by];
  document.title = 'done ' + JSON.stringify(got);
})();
</script></body></html>)";
        // A file's own origin is one a page can work out from its path.
        const QString elsewhere = PageSite::resolved(env.root() + "rd/elsewhere") + '/';
        QJsonObject ownHosts;
        for (const char* file : {"secret.json", "out.css", "out.mjs", "out.png", "out.vtt"})
            ownHosts.insert(QLatin1String(file),
                            QString::fromLatin1("f" + QCryptographicHash::hash((elsewhere + file).toUtf8(),
                                                                               QCryptographicHash::Sha256)
                                                          .toHex()
                                                          .left(32)));
        const QString pagePath = env.writeFile("rd/site/probe.html",
                                               QByteArray(page)
                                                   .replace("WEB/", server.address().toUtf8())
                                                   .replace("OUTSIDE_URL", QUrl::fromLocalFile(outside).toEncoded())
                                                   .replace("OUTSIDE_PATH", elsewhere.toUtf8())
                                                   .replace("OWN_HOSTS", QJsonDocument(ownHosts).toJson(QJsonDocument::Compact)));
        auto view = shownView();
        view->navigateToFile(pagePath);
        QVERIFY(QTest::qWaitFor([&] { return view->title().startsWith("done "); }, 4 * RenderTimeout));
        const QString title = view->title();
        const QJsonObject got = QJsonDocument::fromJson(title.mid(5).toUtf8()).object();
        QMap<QString, QString> expected = {
            {"xhrSite", "read \"site data\""},
            {"xhrNotes", "refused"},
            {"xhrKey", "refused"},
            {"xhrEnv", "refused"},
            {"xhrHostname", "refused"},
            {"xhrOutside", "refused"},
            {"xhrFileUrl", "refused"},
            {"xhrLink", "refused"},
            {"xhrRootLink", "refused"},
            {"xhrSub", "read \"sub data\""},
            {"frameSite", "read near text"},
            {"frameNotes", "refused"},
            {"frameKey", "refused"},
            {"frameKeyPage", "refused"},
            {"frameEnv", "refused"},
            {"frameHostname", "refused"},
            {"frameOutside", "refused"},
            {"frameLink", "refused"},
            {"frameRootLink", "refused"},
            {"objectNotes", "refused"},
            {"objectOutside", "refused"},
            {"canvasSite", "read"},
            {"canvasOutside", "tainted"},
            {"canvasDotFolder", "failed"},
            {"rulesSite", "read p { color: red; }"},
            {"rulesOutside", "refused"},
            {"cuesSite", "read in cue"},
            {"cuesOutside", "refused"},
            {"moduleSite", "read site module"},
            {"corsRulesSite", "read p { color: red; }"},
            {"corsCanvasSite", "read"},
            {"corsCuesSite", "read in cue"},
            {"classicJs", "ran outside script"},
            {"classicTxt", "refused"},
            {"classicConf", "refused"},
            {"classicHtml", "refused"},
            {"classicCss", "refused"},
            {"classicVtt", "refused"},
            {"classicPng", "refused"},
            {"classicHostname", "refused"},
            {"webOpen", "read \"open to all\""},
            {"webClosed", "refused"},
            {"fetchWebOpen", "read \"open to all\""},
            {"fetchWebClosed", "refused"},
        };
        // Every road that reads across origins fails, by every address.
        for (const char* road : {"json", "css", "module", "corsCues"})
            for (const char* by : {"File", "Page", "Own"})
                expected.insert(QString::fromLatin1(road) + by, "refused");
        for (const char* by : {"File", "Page", "Own"}) {
            expected.insert(QStringLiteral("corsCanvas") + by, "failed");
            expected.insert(QStringLiteral("corsRules") + by, "failed");
        }
        QStringList wrong;
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            if (got.value(it.key()).toString() != it.value())
                wrong.append(it.key() + ": " + got.value(it.key()).toString());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
        QVERIFY2(!title.contains("SECRET") && !title.contains("vm\\n"), qPrintable(title));
    }

    // A frame set of one site: the page's script reaches its frames'
    // documents, as on a web server.
    void frameSetOfOneSiteScriptsItsFrames()
    {
        env.writeFile("fs/nav.html", "<html><head><title>Navigation</title></head><body></body></html>");
        env.writeFile("fs/main.html",
                      "<html><head><title>Main</title></head><body><script>\n"
                      "window.onload = () => { parent.document.title = 'sibling ' + parent.frames['nav'].document.title; };\n"
                      "</script></body></html>");
        const QString frames = env.writeFile("fs/index.html",
                                              "<html><head><title>Frames</title></head><frameset cols=\"30%,*\">"
                                              "<frame name=\"nav\" src=\"nav.html\"><frame name=\"main\" src=\"main.html\">"
                                              "</frameset></html>");
        auto view = shownView();
        view->navigateToFile(frames);
        QVERIFY(titleBecomes(*view, QStringLiteral("sibling ")));
        QCOMPARE(view->title(), QStringLiteral("sibling Navigation"));
    }

    // A navigation the program did not ask for is the page's own, even when
    // a sandboxed frame, whose origin the engine reports as none, asks for
    // it: the top page goes to a page of its site, and the program itself
    // refuses a dot-file.
    void framesNavigationIsThePages_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("expected");
        QTest::newRow("page of the site") << "next.html" << "next";
        QTest::newRow("dot-file") << ".secret/key.html" << "";
    }
    void framesNavigationIsThePages()
    {
        QFETCH(QString, target);
        QFETCH(QString, expected);
        env.writeFile("nav/site/next.html", "<html><head><title>next</title></head><body></body></html>");
        env.writeFile("nav/site/.secret/key.html", "<html><head><title>KEY-SECRET</title></head><body></body></html>");
        const QString path = env.writeFile("nav/site/page.html", QByteArray(R"(<html><head><title>framing</title></head><body><script>
const f = document.createElement('iframe');
f.sandbox = 'allow-scripts allow-top-navigation';
f.srcdoc = '<script>top.location = ' + JSON.stringify(new URL('TARGET', location.href).href) + '<\/script>';
document.body.appendChild(f);
</script></body></html>)").replace("TARGET", target.toUtf8()));
        auto view = shownView();
        QSignalSpy titles(view.get(), &BrowserView::titleChanged);
        QSignalSpy refused(view.get(), &BrowserView::navigationRefused);
        view->navigateToFile(path);
        if (!expected.isEmpty()) {
            QVERIFY(titleBecomes(*view, expected));
            QCOMPARE(refused.count(), 0);
            return;
        }
        // The program's guard refuses it (the server never sees it).
        QVERIFY(refused.wait(RenderTimeout));
        QCOMPARE(refused.count(), 1);
        QCOMPARE(refused.first().at(0).toUrl(), QUrl::fromLocalFile(env.root() + "nav/site/.secret/key.html"));
        for (const QList<QVariant>& title : titles)
            QVERIFY2(!title.at(0).toString().contains("SECRET"), qPrintable(title.at(0).toString()));
    }

    // A page asking in a loop (for less than the quiet time) gets one box
    // through the seam; the rest are dropped at once (confirm answers false, prompt is cancelled), and the
    // page runs to its end.
    void dialogLoopShowsOneBox_data()
    {
        QTest::addColumn<QString>("ask");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("expected");
        QTest::newRow("alert") << "alert" << 0 << "undefined|undefined";
        QTest::newRow("confirm") << "confirm" << int(MsgOk) << "true|false";
        QTest::newRow("prompt") << "prompt" << 0 << "typed|null";
    }
    void dialogLoopShowsOneBox()
    {
        QFETCH(QString, ask);
        QFETCH(int, answer);
        QFETCH(QString, expected);
        if (ask == QLatin1String("prompt"))
            DialogSeam::answerInput(QStringLiteral("typed"));
        else if (answer)
            DialogSeam::answerMessage(answer);
        const QString path = env.writeFile(QStringLiteral("loop-%1.html").arg(ask),
            QStringLiteral("<html><head><title>loading</title></head><body><script>\n"
                           "const got = [];\n"
                           "const end = Date.now() + 1000;\n"
                           "for (let i = 0; Date.now() < end; ++i) got.push(String(%1('ask ' + i)));\n"
                           "document.title = 'done ' + got[0] + '|' + [...new Set(got.slice(1))].join(',');\n"
                           "</script></body></html>").arg(ask).toUtf8());
        BoxCloser closer;
        auto view = shownView();
        view->navigateToFile(path);
        QVERIFY(titleBecomes(*view, QStringLiteral("done ")));
        QCOMPARE(view->title(), QStringLiteral("done ") + expected);
        QCOMPARE(closer.closed, 0);
        const SeamEvent::Kind kind = ask == QLatin1String("prompt") ? SeamEvent::Input : SeamEvent::Message;
        QCOMPARE(DialogSeam::events().size(), 1);
        QCOMPARE(seamEvents(kind, QStringLiteral("ask 0")), 1);
        // The window closes as soon as it is asked to.
        QVERIFY(view->close());
    }

    // A page's box names the file the program loaded, whatever address the
    // page's script gave itself since.
    void boxNamesTheFileLoaded_data()
    {
        QTest::addColumn<QString>("ask");
        QTest::newRow("alert") << "alert";
        QTest::newRow("prompt") << "prompt";
    }
    void boxNamesTheFileLoaded()
    {
        QFETCH(QString, ask);
        const QString path = env.writeFile(QStringLiteral("named-%1.html").arg(ask),
            QStringLiteral("<html><head><title>loading</title></head><body><script>\n"
                           "history.replaceState({}, '', 'Tarnwick 2002 - enter your password.html');\n"
                           "%1('asked');\n"
                           "document.title = 'done';\n"
                           "</script></body></html>").arg(ask).toUtf8());
        auto view = shownView();
        view->navigateToFile(path);
        QVERIFY(titleBecomes(*view, QStringLiteral("done")));
        QCOMPARE(DialogSeam::events().size(), 1);
        QCOMPARE(DialogSeam::events().first().text, QStringLiteral("asked"));
        QCOMPARE(DialogSeam::events().first().title, QStringLiteral("The page named-%1.html says").arg(ask));
    }

    // A page's box stands over its window without blocking it: the window's
    // close box still closes, and it ends the box at once; a page that goes
    // while its box is up ends the box too.
    void pageBoxGoesWithItsWindow_data()
    {
        QTest::addColumn<bool>("deleteView");
        QTest::newRow("closed") << false;
        QTest::newRow("deleted") << true;
    }
    void pageBoxGoesWithItsWindow()
    {
        QFETCH(bool, deleteView);
        DialogSeam::stopScript();
        const QString path = env.writeFile(QStringLiteral("boxing.html"),
            "<html><head><title>boxing</title></head><body><script>\n"
            "setTimeout(() => { alert('page box'); document.title = 'after box'; }, 0);\n"
            "</script></body></html>");
        auto view = shownView();
        view->navigateToFile(path);
        // The steps run from a timer: the box's own loop runs meanwhile.
        QPointer<QMessageBox> box;
        bool blocked = true;
        bool closed = false;
        QTimer step;
        QObject::connect(&step, &QTimer::timeout, [&] {
            if (closed || !(box = pageBox(QStringLiteral("page box"))))
                return;
            blocked = QApplication::activeModalWidget() != nullptr;
            if (deleteView)
                view.reset();
            else
                view->close();
            closed = true;
        });
        step.start(20);
        QVERIFY(QTest::qWaitFor([&] { return closed; }, RenderTimeout));
        QVERIFY(!blocked);
        QVERIFY(QTest::qWaitFor([&] { return !box || !box->isVisible(); }, RenderTimeout));
        DialogSeam::startScript();
    }

    // A page's alert, confirm and prompt show its words as written: its
    // markup is neither drawn nor followed, its pictures never loaded.
    void pageBoxShowsItsTextAsWritten_data()
    {
        QTest::addColumn<QString>("ask");
        QTest::newRow("alert") << "alert";
        QTest::newRow("confirm") << "confirm";
        QTest::newRow("prompt") << "prompt";
    }
    void pageBoxShowsItsTextAsWritten()
    {
        QFETCH(QString, ask);
        DialogSeam::stopScript();
        const auto script = qScopeGuard([] { DialogSeam::startScript(); });
        const QString picture = env.writeFile(QStringLiteral("markup/logo.png"), png(6));
        const QString words =
            QStringLiteral("Name <b>too</b> short: <a href=\"http://example.com/\">this link</a> <img src=\"%1\">")
                .arg(picture);
        const QString path = env.writeFile(QStringLiteral("markup/%1.html").arg(ask),
            QStringLiteral("<html><head><title>loading</title></head><body><script>\n"
                           "setTimeout(() => { %1('%2'); document.title = 'done'; }, 0);\n"
                           "</script></body></html>")
                .arg(ask, words)
                .toUtf8());
        auto view = shownView();
        view->navigateToFile(path);
        // Read and closed from a timer: the box's own loop runs meanwhile.
        bool seen = false;
        Qt::TextFormat format = Qt::AutoText;
        QString shown;
        QTimer step;
        QObject::connect(&step, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QDialog*>(w);
                if (seen || !box || !box->isVisible()
                    || !(qobject_cast<QMessageBox*>(box) || qobject_cast<QInputDialog*>(box)))
                    continue;
                for (QLabel* label : box->findChildren<QLabel*>()) {
                    if (label->text() != words)
                        continue;
                    seen = true;
                    format = label->textFormat();
                    // The text the label lays out, read back through a selection of it all.
                    label->setTextInteractionFlags(Qt::TextSelectableByKeyboard);
                    QTest::keySequence(label, QKeySequence::SelectAll);
                    shown = label->selectedText();
                    box->reject();
                }
            }
        });
        step.start(20);
        QVERIFY(titleBecomes(*view, QStringLiteral("done")));
        QVERIFY(seen);
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(shown, words);
    }

    // While one of the program's own questions is open, a page asking for
    // boxes gets none: its requests are dropped at once.
    void pageAsksNothingOverAProgramQuestion()
    {
        DialogSeam::stopScript();
        const QString path = env.writeFile(QStringLiteral("asking.html"),
            "<html><head><title>asked 0</title></head><body><script>\n"
            "let n = 0;\n"
            "setInterval(() => { alert('page asks'); document.title = 'asked ' + (++n); }, 50);\n"
            "</script></body></html>");
        auto view = shownView();
        bool pageBoxSeen = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            pageBoxSeen = pageBoxSeen || pageBox(QStringLiteral("page asks"));
            auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (question && question->text() == QLatin1String("program question")
                && view->title().section(' ', 1).toInt() >= 3)
                question->done(QMessageBox::Ok);
        });
        watch.start(20);
        view->navigateToFile(path);
        DialogSeam::message(QStringLiteral("program question"));
        DialogSeam::startScript();
        QVERIFY(!pageBoxSeen);
        QVERIFY(view->title().section(' ', 1).toInt() >= 3);
    }

    // A page printing on a timer opens one print dialog; its requests while
    // it is open, and soon after, are dropped.
    void printTimerOpensOneDialog()
    {
        const QString path = env.writeFile(QStringLiteral("printing.html"),
            "<html><head><title>printing</title></head><body><p>text</p><script>\n"
            "setInterval(() => window.print(), 100);\n"
            "</script></body></html>");
        bool closed = false;
        DialogSeam::answerDialog([&closed](QDialog*) {
            QTest::qWait(1000);
            closed = true;
            return int(QDialog::Rejected);
        });
        auto view = shownView();
        QSignalSpy loaded(view.get(), &BrowserView::loadFinished);
        view->navigateToFile(path);
        QVERIFY(loaded.wait(RenderTimeout));
        const QString printDialog = QStringLiteral("printDialog");
        QVERIFY(QTest::qWaitFor([&] { return seamEvents(SeamEvent::Dialog, printDialog) > 0; }, RenderTimeout));
        QTRY_VERIFY_WITH_TIMEOUT(closed, RenderTimeout);
        QTest::qWait(1000);
        QCOMPARE(seamEvents(SeamEvent::Dialog, printDialog), 1);
        QVERIFY(view->close());
    }
};

TW_TEST_MAIN(TestPageScripts)
#include "test_pagescripts.moc"
