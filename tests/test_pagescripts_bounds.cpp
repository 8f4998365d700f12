// What a busy or racing page cannot get from the program: a symbolic link
// swapped while the page reads never hands it the file outside its site, and
// a page asking for thousands of files at once leaves the program the file
// handles it needs for its own work.
#include "tests/support/TakenDescriptors.h"
#include "tests/support/TestEnv.h"

#include "components/common/browser/BrowserView.h"
#include "platform/FileReplace.h"
#include "platform/OpenFiles.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <thread>

using namespace tw;

namespace {
const int RenderTimeout = 45000;
// The racing reads end by their count; this only ends a page that hangs.
const int RaceTimeout = 240000;

std::unique_ptr<BrowserView> shownView()
{
    auto view = std::make_unique<BrowserView>();
    view->resize(400, 300);
    view->show();
    return view;
}

// Waits in an event loop of its own, which answers the page's requests at
// once (a polling wait would let each of thousands wait its turn).
bool titleBecomes(BrowserView& view, const QString& prefix, int timeout = RenderTimeout)
{
    QEventLoop loop;
    QObject::connect(&view, &BrowserView::titleChanged, &loop, [&] {
        if (view.title().startsWith(prefix))
            loop.quit();
    });
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    if (!view.title().startsWith(prefix))
        loop.exec();
    return view.title().startsWith(prefix);
}

QByteArray png()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.save(&buffer, "PNG");
    return bytes;
}
} // namespace

class TestPageScriptsBounds : public QObject {
    Q_OBJECT
    test::TestEnv env;

private slots:
    // As the program does first thing.
    void initTestCase() { prepareOpenFiles(); }

    // A thread flips the site's data.json between a link to a file of the
    // site and a link to one outside it while the page reads it over and
    // over: each read answers the inside file or nothing, never a byte of
    // the outside one. A server that judged the name and then opened it
    // again served the outside file about 12 times in 2,224 reads; 3,000
    // reads miss a fault that frequent with odds of (1 - 12/2224)^3000,
    // about 1 in 10 million, whatever the machine's speed.
    void swappedLinkNeverServesTheOutsideFile()
    {
        const QString inside = env.writeFile("race/site/inside.json", "\"inside\"");
        const QString outside = env.writeFile("race/elsewhere/secret.json", "\"OUTSIDE-SECRET\"");
        const QString link = env.root() + "race/site/data.json";
        const QString next = env.root() + "race/site/next.json";
        QVERIFY(QFile::link(inside, link));
        const QString path = env.writeFile("race/site/page.html", R"(<html><head><title>racing</title></head><body><script>
const read = () => new Promise(done => {
  const x = new XMLHttpRequest();
  x.onload = () => done(x.status == 200 ? x.responseText : 'refused');
  x.onerror = () => done('refused');
  x.open('GET', 'data.json?' + Math.random());
  x.send();
});
(async () => {
  const got = {inside: 0, refused: 0, other: 0};
  while (got.inside + got.refused + got.other < 3000) {
    const answers = await Promise.all(Array.from({length: 8}, read));
    for (const a of answers)
      got[a == '"inside"' ? 'inside' : a == 'refused' ? 'refused' : 'other']++;
  }
  document.title = 'done ' + got.inside + ' ' + got.refused + ' ' + got.other;
})();
</script></body></html>)");
        std::atomic<bool> stop = false;
        std::thread swapper([&] {
            const QByteArray targets[] = {QFile::encodeName(inside), QFile::encodeName(outside)};
            const QByteArray linkName = QFile::encodeName(link);
            const QByteArray nextName = QFile::encodeName(next);
            for (unsigned i = 0; !stop; ++i) {
                ::unlink(nextName.constData());
                if (::symlink(targets[i % 2].constData(), nextName.constData()) == 0)
                    ::rename(nextName.constData(), linkName.constData());
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        });
        auto view = shownView();
        view->navigateToFile(path);
        const bool done = titleBecomes(*view, QStringLiteral("done "), RaceTimeout);
        stop = true;
        swapper.join();
        QVERIFY(done);
        const QStringList counts = view->title().split(' ');
        qInfo("inside %s, refused %s, other %s", qPrintable(counts.value(1)), qPrintable(counts.value(2)),
              qPrintable(counts.value(3)));
        QCOMPARE(counts.value(3), QStringLiteral("0"));
        QCOMPARE(counts.value(1).toInt() + counts.value(2).toInt(), 3000);
        QVERIFY(counts.value(1).toInt() > 0);
    }

    // With every descriptor the process may hold taken elsewhere (as a page
    // flooding the engine takes them), saves still open what they need: a
    // new file, one replaced by renaming, and one with another hard link,
    // which is written in place.
    void savesSucceedWithEveryDescriptorTaken()
    {
        const QString fresh = env.root() + "taken/fresh.html";
        const QString renamed = env.writeFile("taken/renamed.html", "<p>old</p>");
        const QString linked = env.writeFile("taken/linked.html", "<p>old</p>");
        QVERIFY(::link(QFile::encodeName(linked).constData(), QFile::encodeName(env.root() + "taken/other").constData())
                == 0);
        test::TakenDescriptors taken(1024);
        QStringList failures;
        for (const QString& path : {fresh, renamed, linked}) {
            const FileReplaceResult result = replaceFileContents(path, {QByteArrayView("<p>new</p>")});
            if (!result.ok())
                failures.append(path + ": " + result.error);
        }
        taken.release();
        QCOMPARE(taken.error(), EMFILE);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join("; ")));
        for (const QString& path : {fresh, renamed, linked})
            QCOMPARE(test::bytesOf(path), QByteArray("<p>new</p>"));
    }

    // While a page makes 3,000 pictures at once, under the usual open-file
    // limit, the program saves a document all the while, and every save
    // succeeds.
    void manyPicturesLeaveFilesForSaving()
    {
        // The engine itself takes a shared-memory handle for every request
        // in flight, before the server sees it: under a limit of 1,024, 3,000
        // at once take every descriptor the process may hold, and the engine
        // then fails on its own (seen: a SIGBUS in its shared memory under
        // the sanitizers). The program raises the limit to the hard one at
        // start, and savesSucceedWithEveryDescriptorTaken holds the saves'
        // part without the engine.
        QSKIP("at 1,024 descriptors the web engine itself fails under 3,000 pictures");
        rlimit old {};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &old), 0);
        rlimit lowered = old;
        lowered.rlim_cur = std::min<rlim_t>(old.rlim_cur, 1024);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
        env.writeFile("many/pic.png", png());
        const QString path = env.writeFile("many/page.html", R"(<html><head><title>loading</title></head><body><script>
let loaded = 0, failed = 0;
const count = 3000;
const settle = () => { if (loaded + failed == count) document.title = 'done ' + loaded + ' ' + failed; };
setInterval(() => { if (loaded + failed < count) document.title = 'so far ' + loaded + ' ' + failed; }, 1000);
for (let i = 0; i < count; ++i) {
  const image = new Image();
  image.onload = () => { ++loaded; settle(); };
  image.onerror = () => { ++failed; settle(); };
  image.src = 'pic.png?' + i;
  document.body.appendChild(image);
}
</script></body></html>)");
        const QString document = env.root() + "many/document.html";
        int saves = 0;
        int starved = 0;
        QStringList failures;
        QTimer saving;
        QObject::connect(&saving, &QTimer::timeout, [&] {
            const QByteArray text = "<p>saved " + QByteArray::number(++saves) + "</p>";
            const FileReplaceResult result = replaceFileContents(document, {QByteArrayView(text)});
            if (!result.ok())
                failures.append(result.error);
            const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            starved += probe < 0 && errno == EMFILE;
            if (probe >= 0)
                ::close(probe);
        });
        auto view = shownView();
        saving.start(100);
        view->navigateToFile(path);
        titleBecomes(*view, QStringLiteral("done "));
        saving.stop();
        ::setrlimit(RLIMIT_NOFILE, &old);
        // The page starved itself (and the rest of the process) most of
        // the time; how many pictures it showed is the engine's business.
        qInfo("%d saves, %d with no descriptor left; page: %s", saves, starved, qPrintable(view->title()));
        QVERIFY(saves > 0);
        QVERIFY2(failures.isEmpty(), qPrintable(QString::number(failures.size()) + " of " + QString::number(saves)
                                                + " failed: " + failures.value(0) + "; page: " + view->title()));

    }

    // A page runs an outside script 10,000 times, 8 at a time, while a
    // process swaps, by an atomic exchange, the script with a link to a
    // settings file beside it, or its folder with a link to a dot-folder
    // holding a script of the same name: the page runs the script judged or
    // nothing, never a byte of the others.
    void swappedOutsideScriptNeverRunsAnother_data()
    {
        QTest::addColumn<QString>("swapped");
        QTest::newRow("file swapped for a link") << "out/lib/x.js";
        QTest::newRow("folder swapped for a link") << "out/lib";
    }
    void swappedOutsideScriptNeverRunsAnother()
    {
        QFETCH(QString, swapped);
        const QString root = env.root() + "exchange/" + QTest::currentDataTag() + '/';
        env.writeFile(root.mid(env.root().size()) + "out/lib/x.js", "ran.ok++;");
        env.writeFile(root.mid(env.root().size()) + "out/lib/settings.conf", "ran.conf++; // SECRET");
        env.writeFile(root.mid(env.root().size()) + "out/.hidden/x.js", "ran.dot++; // SECRET");
        QVERIFY(QFile::link(swapped.endsWith(".js") ? root + "out/lib/settings.conf" : root + "out/.hidden",
                            root + swapped + ".link"));
        const QString path = env.writeFile(root.mid(env.root().size()) + "site/page.html", R"(<html><head><title>racing</title></head><body><script>
window.ran = {ok: 0, conf: 0, dot: 0};
const load = n => new Promise(done => {
  const s = document.createElement('script');
  s.src = '../out/lib/x.js?' + n;
  s.onload = () => { s.remove(); done(0); };
  s.onerror = () => { s.remove(); done(1); };
  document.head.appendChild(s);
});
(async () => {
  let n = 0, failed = 0;
  while (n < 10000)
    for (const f of await Promise.all(Array.from({length: 8}, () => load(n++))))
      failed += f;
  document.title = 'done ' + n + ' ' + ran.ok + ' ' + failed + ' ' + ran.conf + ' ' + ran.dot;
})();
</script></body></html>)");
        std::atomic<bool> stop = false;
        std::thread swapper([&] {
            const QByteArray name = QFile::encodeName(root + swapped);
            const QByteArray link = QFile::encodeName(root + swapped + ".link");
            while (!stop) {
                ::renameat2(AT_FDCWD, name.constData(), AT_FDCWD, link.constData(), RENAME_EXCHANGE);
                std::this_thread::sleep_for(std::chrono::microseconds(20));
            }
        });
        auto view = shownView();
        view->navigateToFile(path);
        const bool done = titleBecomes(*view, QStringLiteral("done "), 20 * RenderTimeout);
        stop = true;
        swapper.join();
        QVERIFY(done);
        const QStringList counts = view->title().split(' ');
        qInfo("loads %s, ran %s, failed %s, settings %s, dot-folder %s", qPrintable(counts.value(1)),
              qPrintable(counts.value(2)), qPrintable(counts.value(3)), qPrintable(counts.value(4)),
              qPrintable(counts.value(5)));
        QVERIFY(counts.value(1).toInt() >= 10000);
        QVERIFY(counts.value(2).toInt() > 0);
        QCOMPARE(counts.value(4), QStringLiteral("0"));
        QCOMPARE(counts.value(5), QStringLiteral("0"));
    }
};

TW_TEST_MAIN(TestPageScriptsBounds)
#include "test_pagescripts_bounds.moc"
