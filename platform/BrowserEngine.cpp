/*
 * Loads the web engine library at most once per process and keeps the outcome in one static record
 * that every query here reads. api() moves that record from NotLoaded through Loading to Loaded or
 * Failed. libraryFile decides which file the load opens, so setLibraryFile matters only before the
 * first api() call.
 */
#include "platform/BrowserEngine.h"

#include "platform/AppPaths.h"
#include "platform/Busy.h"

#include <QLibrary>

namespace tw {

namespace {
enum class State { NotLoaded, Loading, Loaded, Failed };

struct EngineLibrary {
    State state = State::NotLoaded;
    QString file;
    QString error;
    const BrowserEngineApi* api = nullptr;
};

EngineLibrary& library()
{
    static EngineLibrary lib;
    return lib;
}

using Entry = const BrowserEngineApi* (*)();
} // namespace

const BrowserEngineApi* BrowserEngine::api()
{
    EngineLibrary& lib = library();
    // Loading, Loaded and Failed all return what is stored: null for the first and the last, so a
    // failed load is never tried again.
    if (lib.state != State::NotLoaded)
        return lib.api;
    lib.state = State::Loading;
    // The hourglass is cleared afterwards only if this call put it up, because Busy::clear would
    // also remove one an outer caller is showing.
    const bool wasBusy = Busy::isBusy();
    if (!wasBusy)
        Busy::set();
    // Never unloaded: the engine cannot start twice in one process.
    auto* loader = new QLibrary(libraryFile());
    const auto entry = reinterpret_cast<Entry>(loader->resolve(kBrowserEngineEntry));
    const BrowserEngineApi* table = entry ? entry() : nullptr;
    if (!entry)
        lib.error = loader->errorString();
    else if (!table || table->abiVersion != kBrowserEngineAbi || !table->createPage || !table->engineVersion)
        lib.error = QStringLiteral("%1 does not fit this program").arg(libraryName());
    if (lib.error.isEmpty()) {
        lib.api = table;
        lib.state = State::Loaded;
    } else {
        lib.state = State::Failed;
    }
    if (!wasBusy)
        Busy::clear();
    return lib.api;
}

bool BrowserEngine::isLoaded()
{
    return library().state == State::Loaded;
}

bool BrowserEngine::isLoading()
{
    return library().state == State::Loading;
}

QString BrowserEngine::errorString()
{
    return library().error;
}

QString BrowserEngine::libraryName()
{
    return QStringLiteral("twwebview.so");
}

QString BrowserEngine::libraryFile()
{
    const QString& file = library().file;
    return file.isEmpty() ? AppPaths::appPath() + libraryName() : file;
}

void BrowserEngine::setLibraryFile(const QString& path)
{
    library().file = path;
}

} // namespace tw
