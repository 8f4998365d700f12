// A save, a page of outside pictures and the idle editor, each with and
// without another user's flood of the file relay: a client (nobody, when
// run as root) that keeps 1,000 complete requests for a key never handed in
// flight on each of the relay's ports, making each again as soon as it is
// closed. The save is asked for as the window's own event and timed until
// the file is written; cpu_share is the editor process's CPU time over the
// run's wall time (1 is a whole core).
#include "bench/support/PicturePage.h"
#include "bench/support/ProgramSetting.h"
#include "components/common/browser/BrowserView.h"
#include "editor/DocumentWindow.h"
#include "platform/OpenFiles.h"
#include "platform/PageSite.h"
#include "shell/DocumentFiles.h"
#include "tests/support/LoopbackFlood.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace {

using namespace tw;

constexpr int kPictures = 100;
constexpr int kPerPort = 1000;

void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// site/pages/outside.html, its pictures in site/pics (outside its site, so
// each comes through the relay); site/page.htm for the save.
class Site {
public:
    Site()
    {
        const QString root = m_dir.path() + QStringLiteral("/site/");
        QByteArray images;
        for (int i = 0; i < kPictures; ++i) {
            const QByteArray bytes = bench::noisePng(i, 64, 48);
            const QByteArray name = "p" + QByteArray::number(i) + ".png";
            write(root + QStringLiteral("pics/") + QString::fromLatin1(name), bytes);
            images += "<img src=\"../pics/" + name + "\">";
        }
        write(root + QStringLiteral("pages/outside.html"), "<html><head><title>loading</title></head><body>" + images
                  + R"(<script>
const pictures = [...document.images];
let settled = 0, failed = 0;
const settle = () => { if (++settled == pictures.length) document.title = 'done ' + failed; };
for (const p of pictures) {
  if (p.complete) { failed += p.naturalWidth == 0; settle(); continue; }
  p.onload = settle;
  p.onerror = () => { ++failed; settle(); };
}
</script></body></html>)");
        QByteArray text = "<html><head><title>Saved</title></head><body>\n";
        while (text.size() < 100 * 1024)
            text += "<p>A line of the document, saved while the relay is flooded.</p>\n";
        write(root + QStringLiteral("page.htm"), text + "</body></html>\n");
        m_root = root;
    }
    QString page() const { return m_root + QStringLiteral("pages/outside.html"); }
    QString document() const { return m_root + QStringLiteral("page.htm"); }
    QString saved() const { return m_root + QStringLiteral("saved.htm"); }

private:
    QTemporaryDir m_dir;
    QString m_root;
};

Site& site()
{
    static Site s;
    return s;
}

qint64 nowNs(clockid_t clock)
{
    timespec now {};
    ::clock_gettime(clock, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The loopback ports this process listens on: the relay's.
std::vector<quint16> listeningPorts()
{
    QSet<QByteArray> sockets;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        char buffer[64] = {};
        if (::readlink(QFile::encodeName(fds.filePath(fd)).constData(), buffer, sizeof buffer - 1) > 0
            && qstrncmp(buffer, "socket:[", 8) == 0)
            sockets.insert(QByteArray(buffer + 8).chopped(1));
    }
    std::vector<quint16> ports;
    QFile table(QStringLiteral("/proc/self/net/tcp"));
    table.open(QIODevice::ReadOnly);
    table.readLine();
    while (!table.atEnd()) {
        const QList<QByteArray> fields = table.readLine().simplified().split(' ');
        // sl local remote st ... inode
        if (fields.size() > 9 && fields[3] == "0A" && fields[1].startsWith("0100007F:") && sockets.contains(fields[9]))
            ports.push_back(quint16(fields[1].mid(9).toUShort(nullptr, 16)));
    }
    return ports;
}

// The other user's client, in a child process; gone with the object.
class Flood {
public:
    explicit Flood(const std::vector<quint16>& ports)
        : m_connections(ports.size() * kPerPort)
    {
        const QByteArray request = "GET /" + QByteArray(64, 'e') + "/x.png HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        m_client = ::fork();
        if (m_client == 0)
            tw::test::floodLoopback(ports, m_connections, request);
    }
    ~Flood()
    {
        ::kill(m_client, SIGKILL);
        ::waitpid(m_client, nullptr, 0);
    }

private:
    std::vector<pollfd> m_connections;
    pid_t m_client = -1;
};

// The flood for the benchmark's run when its argument is 1, and the
// process's share of a core over the run.
class Run {
public:
    explicit Run(benchmark::State& state)
        : m_state(state)
    {
        if (state.range(0) == 1) {
            m_flood = std::make_unique<Flood>(listeningPorts());
            // Under way before anything is timed.
            QEventLoop loop;
            QTimer::singleShot(2000, &loop, &QEventLoop::quit);
            loop.exec();
        }
        m_cpu = nowNs(CLOCK_PROCESS_CPUTIME_ID);
        m_wall = nowNs(CLOCK_MONOTONIC);
    }
    ~Run()
    {
        m_state.counters["cpu_share"] =
            double(nowNs(CLOCK_PROCESS_CPUTIME_ID) - m_cpu) / double(nowNs(CLOCK_MONOTONIC) - m_wall);
    }

private:
    benchmark::State& m_state;
    std::unique_ptr<Flood> m_flood;
    qint64 m_cpu = 0;
    qint64 m_wall = 0;
};

DocumentWindow& window()
{
    static DocumentWindow* w = [] {
        auto* made = new DocumentWindow;
        if (!loadFileIntoDocument(made, site().document()))
            qFatal("cannot open the document");
        return made;
    }();
    return *w;
}

// From the window's being asked (an event behind whatever else it has to
// do) until the file is written.
void BM_Save(benchmark::State& state)
{
    DocumentWindow& w = window();
    const Run run(state);
    qint64 most = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QEventLoop loop;
        QTimer::singleShot(0, &w, [&] {
            if (!saveFileFromDocument(&w, site().saved(), true, false, true))
                state.SkipWithError("save failed");
            loop.quit();
        });
        loop.exec();
        most = std::max(most, timer.nsecsElapsed());
        state.PauseTiming();
        QFile::remove(site().saved());
        state.ResumeTiming();
    }
    state.counters["max_ms"] = double(most) / 1e6;
}

// The page in a fresh view, until every picture has come or failed.
void BM_Page(benchmark::State& state)
{
    PageSite::setWorkFolderSource([] { return QString(); });
    const Run run(state);
    bool allCame = true;
    for (auto _ : state) {
        std::unique_ptr<BrowserView> view = bench::shownUntilDone(site().page(), 60000);
        allCame = allCame && view->title() == QLatin1String("done 0");
        state.PauseTiming();
        view.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["all_came"] = allCame ? 1 : 0;
}

// Nothing asked of the editor for a second.
void BM_Idle(benchmark::State& state)
{
    const Run run(state);
    for (auto _ : state) {
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

BENCHMARK(BM_Save)->ArgName("flood")->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Page)->ArgName("flood")->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Idle)->ArgName("flood")->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The open-file limit and reserve, as the program takes them at start.
    tw::prepareOpenFiles();
    tw::bench::ProgramSetting setting(argc, argv);
    // The engine, and with it the relay, starts with the first page; not
    // part of any figure.
    {
        PageSite::setWorkFolderSource([] { return QString(); });
        tw::bench::shownUntilDone(site().page(), 60000);
    }
    return tw::bench::runBenchmarks(argc, argv);
}
