// What a shown page may do: it loads what a browser would load, from beside
// it, above it and the web, while its script reads only web content of its
// own site folder and of the web what CORS allows; a page that asks for
// dialogs or prints in a loop gets one at a time, with its repeats soon
// after dropped, never over the program's own questions, and its box never
// keeps its window from closing.
#include "tests/support/PageProcess.h"
#include "tests/support/SeamEvents.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WebServer.h"

#include "components/common/browser/BrowserView.h"
#include "platform/DialogSeam.h"
#include "platform/PageSite.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QInputDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTimer>

#include <csignal>
#include <memory>
#include <unistd.h>

using namespace tw;

namespace {
const int RenderTimeout = 60000;

// A view shown in a window of its own, as the program's pages are.
std::unique_ptr<BrowserView> shownView()
{
    auto view = std::make_unique<BrowserView>();
    view->resize(400, 300);
    view->show();
    return view;
}

QByteArray png(int width)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage image(width, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.save(&buffer, "PNG");
    return bytes;
}

// A sound of the given length in seconds: 8-bit mono PCM at 48 kHz.
QByteArray wav(int seconds)
{
    constexpr quint32 rate = 48000;
    const quint32 samples = rate * quint32(seconds);
    QByteArray bytes;
    const auto put = [&bytes](quint32 value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.append(char((value >> (8 * i)) & 0xff));
    };
    bytes.append("RIFF");
    put(36 + samples, 4);
    bytes.append("WAVEfmt ");
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(rate, 4);
    put(rate, 4);
    put(1, 2);
    put(8, 2);
    bytes.append("data");
    put(samples, 4);
    const QByteArray tone = QByteArray(24, char(88)) + QByteArray(24, char(168));
    bytes.append(tone.repeated(int(samples / tone.size())));
    return bytes;
}

bool titleBecomes(BrowserView& view, const QString& prefix)
{
    return QTest::qWaitFor([&] { return view.title().startsWith(prefix); }, RenderTimeout);
}

// The title the page comes to ("got ...") with no work folder set, so that
// its own folder is its site.
QString titleOnItsOwn(const QString& page)
{
    PageSite::setWorkFolderSource([] { return QString(); });
    auto view = shownView();
    view->navigateToFile(page);
    const bool shown = titleBecomes(*view, QStringLiteral("got "));
    PageSite::setWorkFolderSource(nullptr);
    return shown ? view->title() : QStringLiteral("no title in time: ") + view->title();
}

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

// Descriptors the process holds open on the file.
int openOn(const QString& file)
{
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        count += QFile::symLinkTarget(fds.filePath(fd)) == file;
    return count;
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
    // again while the page is shown.
    void outsideMediaSeeks()
    {
        env.writeFile("media/sounds/long.wav", wav(300));
        const QString page = env.writeFile("media/pages/play.html", R"(<html><head><title>loading</title></head>
<body><audio id="a" preload="auto" src="../sounds/long.wav"></audio><script>
const a = document.getElementById('a');
const when = (what, act) => new Promise(done => { a.addEventListener(what, () => done(), {once: true}); act(); });
const to = async at => { await when('seeked', () => { a.currentTime = at; }); return a.currentTime.toFixed(1); };
a.onerror = () => { document.title = 'got error'; };
a.addEventListener('loadedmetadata', async () => {
  const got = [a.duration.toFixed(1), await to(250), await to(5), await to(290)];
  document.title = 'got ' + got.join('|');
}, {once: true});
</script></body></html>)");
        QCOMPARE(titleOnItsOwn(page), QStringLiteral("got 300.0|250.0|5.0|290.0"));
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
