// What a shown page's script may do: it cannot read the user's files (the
// pictures, style sheets and scripts beside it still load), and a page that
// asks for dialogs or prints in a loop gets one at a time, with its repeats
// soon after dropped, so the program stays usable.
#include "tests/support/SeamEvents.h"
#include "tests/support/TestEnv.h"

#include "components/common/browser/BrowserView.h"
#include "platform/DialogSeam.h"

#include <QBuffer>
#include <QDialog>
#include <QImage>
#include <QInputDialog>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>

#include <memory>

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

bool titleBecomes(BrowserView& view, const QString& prefix)
{
    return QTest::qWaitFor([&] { return view.title().startsWith(prefix); }, RenderTimeout);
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

    // A page's script reads neither a file beside it nor one elsewhere, by
    // fetch or by XMLHttpRequest, nor a file elsewhere through a frame; its
    // picture, style sheet, script and frame beside it load.
    void pageCannotReadLocalFiles()
    {
        const QString secret = env.writeFile(QStringLiteral("elsewhere/secret.txt"), "the user's secret");
        env.writeFile(QStringLiteral("site/beside.txt"), "next to the page");
        env.writeFile(QStringLiteral("site/style.css"), "body { margin-left: 7px; }");
        env.writeFile(QStringLiteral("site/beside.js"), "window.besideRan = 'ran';");
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage(3, 2, QImage::Format_RGB32).save(&buffer, "PNG");
        env.writeFile(QStringLiteral("site/pic.png"), png);
        const QByteArray page = R"(<html><head><title>loading</title>
<link rel="stylesheet" href="style.css"><script src="beside.js"></script></head>
<body><img id="pic" src="pic.png"><iframe id="away" src=SECRET></iframe><iframe id="near" src="beside.txt"></iframe><script>
function viaFetch(url) {
  return fetch(url).then(r => r.text()).then(t => 'read ' + t, () => 'refused');
}
function viaXhr(url) {
  return new Promise(done => {
    try {
      const x = new XMLHttpRequest();
      x.onload = () => done(x.responseText ? 'read ' + x.responseText : 'refused');
      x.onerror = () => done('refused');
      x.open('GET', url);
      x.send();
    } catch (e) { done('refused'); }
  });
}
function frameText(id) {
  try { return document.getElementById(id).contentDocument.body.innerText.trim(); }
  catch (e) { return 'refused'; }
}
window.onload = async () => {
  const got = [await viaFetch('beside.txt'), await viaFetch(SECRET),
               await viaXhr('beside.txt'), await viaXhr(SECRET),
               document.getElementById('pic').naturalWidth,
               getComputedStyle(document.body).marginLeft, window.besideRan,
               frameText('near'), frameText('away')];
  document.title = 'got ' + got.join('|');
};
</script></body></html>)";
        const QString pagePath = env.writeFile(QStringLiteral("site/page.html"),
            QByteArray(page).replace("SECRET", "'" + QUrl::fromLocalFile(secret).toEncoded() + "'"));

        auto view = shownView();
        view->navigateToFile(pagePath);
        QVERIFY(titleBecomes(*view, QStringLiteral("got ")));
        QCOMPARE(view->title(), QStringLiteral("got refused|refused|refused|refused|3|7px|ran|next to the page|refused"));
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
