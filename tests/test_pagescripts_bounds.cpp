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
#include <QProcess>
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
        // Then a page's request that would wait fails instead.
        QVERIFY(descriptorsRunLow());
        QStringList failures;
        for (const QString& path : {fresh, renamed, linked}) {
            const FileReplaceResult result = replaceFileContents(path, {QByteArrayView("<p>new</p>")});
            if (!result.ok())
                failures.append(path + ": " + result.error);
        }
        taken.release();
        QCOMPARE(taken.error(), EMFILE);
        QVERIFY(!descriptorsRunLow());
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join("; ")));
        for (const QString& path : {fresh, renamed, linked})
            QCOMPARE(test::bytesOf(path), QByteArray("<p>new</p>"));
    }

    // A page asking for hundreds of files outside its site at once (a
    // gallery in a sub-folder of a site that is not the work folder) gets
    // every one of them, however many wait for the engine to fetch them.
    void manyOutsideFilesAllArrive_data()
    {
        QTest::addColumn<QString>("make");
        QTest::newRow("pictures") << QStringLiteral(
            "const e = new Image(); e.src = '../out/pic.png?' + i; document.body.appendChild(e);");
        QTest::newRow("scripts") << QStringLiteral(
            "const e = document.createElement('script'); e.src = '../out/count.js?' + i; document.body.appendChild(e);");
    }
    void manyOutsideFilesAllArrive()
    {
        QFETCH(QString, make);
        env.writeFile("gallery/out/pic.png", png());
        env.writeFile("gallery/out/count.js", "window.ran = (window.ran || 0) + 1;");
        const QString path = env.writeFile(QStringLiteral("gallery/%1/page.html").arg(QTest::currentDataTag()),
                                           QStringLiteral(R"(<html><head><title>loading</title></head><body><script>
let loaded = 0, failed = 0;
const count = 300;
for (let i = 0; i < count; ++i) {
  MAKE
  e.onload = () => { if (++loaded + failed == count) document.title = 'done ' + loaded + ' ' + failed + ' ' + (window.ran || 0); };
  e.onerror = () => { if (loaded + ++failed == count) document.title = 'done ' + loaded + ' ' + failed + ' ' + (window.ran || 0); };
}
</script></body></html>)").replace("MAKE", make).toUtf8());
        auto view = shownView();
        view->navigateToFile(path);
        QVERIFY(titleBecomes(*view, QStringLiteral("done ")));
        const bool scripts = QTest::currentDataTag() == QLatin1String("scripts");
        QCOMPARE(view->title(), QStringLiteral("done 300 0 %1").arg(scripts ? 300 : 0));
    }

    // While a page makes 3,000 pictures at once, under a hard open-file
    // limit of 4,096, the program saves a document all the while: the page
    // takes every descriptor the process may hold, and every save succeeds.
    // The engine raises the soft limit itself when it starts, and a hard
    // limit once lowered stays so, so the page runs in a run of its own.
    // (Under a hard limit of 1,024 the engine itself dies in about one run
    // of four, a SIGBUS in its own shared memory, whatever the program does.)
    void manyPicturesLeaveFilesForSaving()
    {
        static constexpr rlim_t kHardLimit = 4096;
#if defined(__SANITIZE_ADDRESS__)
        // The undefined-behaviour checker reads an object's type through a
        // pipe of its own; with every descriptor taken it reports any type
        // not met before as invalid. The page's flood cannot leave it one.
        QSKIP("under the sanitizers the type check needs descriptors the page takes");
#endif
        if (!qEnvironmentVariableIsSet("TW_TEST_UNDER_FILE_LIMIT")) {
            QProcess run;
            run.setProcessChannelMode(QProcess::MergedChannels);
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("TW_TEST_UNDER_FILE_LIMIT"), QStringLiteral("1"));
            run.setProcessEnvironment(environment);
            run.setChildProcessModifier([] {
                rlimit limit {};
                ::getrlimit(RLIMIT_NOFILE, &limit);
                limit.rlim_max = std::min(limit.rlim_max, kHardLimit);
                limit.rlim_cur = std::min(limit.rlim_cur, limit.rlim_max);
                ::setrlimit(RLIMIT_NOFILE, &limit);
            });
            run.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(QTest::currentTestFunction())});
            QVERIFY(run.waitForFinished(RaceTimeout));
            const QByteArray output = run.readAll();
            const QList<QByteArray> lines = output.split('\n');
            QByteArray said;
            for (const QByteArray& line : lines)
                if (line.startsWith("FAIL") || line.startsWith("QINFO") || line.contains("Loc:") || line.startsWith("   "))
                    said += line + '\n';
            if (run.exitStatus() != QProcess::NormalExit)
                said += "the run crashed\n";
            qInfo("%s", said.constData());
            QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, said.constData());
            return;
        }
        env.writeFile("many/pic.png", png());
        const QString path = env.writeFile("many/page.html", R"(<html><head><title>loading</title></head><body><script>
let loaded = 0, failed = 0;
const count = 3000;
const settle = () => { if (loaded + failed == count) document.title = 'done ' + loaded + ' ' + failed; };
for (let i = 0; i < count; ++i) {
  const image = new Image();
  image.onload = () => { ++loaded; settle(); };
  image.onerror = () => { ++failed; settle(); };
  image.src = 'pic.png?' + i;
  document.body.appendChild(image);
}
</script></body></html>)");
        const QString document = env.root() + "many/document.html";
        // How often another open found no descriptor while the page loaded.
        std::atomic<bool> stop = false;
        std::atomic<int> starved = 0;
        std::thread prober([&] {
            while (!stop) {
                const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
                if (probe >= 0)
                    ::close(probe);
                else if (errno == EMFILE)
                    ++starved;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        int saves = 0;
        QStringList failures;
        QTimer saving;
        QObject::connect(&saving, &QTimer::timeout, [&] {
            const QByteArray text = "<p>saved " + QByteArray::number(++saves) + "</p>";
            const FileReplaceResult result = replaceFileContents(document, {QByteArrayView(text)});
            if (!result.ok())
                failures.append(result.error);
        });
        auto view = shownView();
        saving.start(20);
        view->navigateToFile(path);
        titleBecomes(*view, QStringLiteral("done "));
        saving.stop();
        stop = true;
        prober.join();
        // How many pictures the page showed is the engine's business.
        qInfo("%d saves; %d opens found no descriptor; page: %s", saves, int(starved), qPrintable(view->title()));
        QVERIFY(starved > 0);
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
