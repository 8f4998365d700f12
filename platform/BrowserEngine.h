#pragma once
// The web engine lives in a library of its own that nothing links
// ("twwebview.so" in the program folder). It is loaded the first time a page
// is shown, so a run that shows no page never maps the engine or a GL driver.
// Everything the program asks of it goes through these few types.
#include "platform/Export.h"

#include <QString>
#include <QUrl>
#include <functional>

class QPrinter;
class QWidget;

namespace tw {

// What a page tells its owner. Calls arrive on the user-interface thread.
class BrowserEngineEvents {
public:
    virtual void engineLoadStarted() = 0;
    virtual void engineLoadFinished(bool ok) = 0;
    virtual void engineTitleChanged(const QString& title) = 0;
    virtual void engineUrlChanged(const QUrl& url) = 0;
    virtual void enginePrintRequested() = 0;
    virtual void enginePrintFinished(bool ok) = 0;
    // A load of the page was refused because the file lies outside the
    // page's site; told once per page load.
    virtual void engineOutsideSite(const QString& file) = 0;
    // The program refused a navigation of the page's own (not the server
    // failing it): the address, as a file's where it names one.
    virtual void engineNavigationRefused(const QUrl& url) = 0;
    // The process that ran the page ended before its time: it crashed, or
    // the system ended it (as when memory runs out). The page stays blank
    // until it is shown again, which starts a new process. A load it was in
    // has ended, failed, by the time this is told.
    virtual void enginePageDied() = 0;

protected:
    ~BrowserEngineEvents() = default;
};

// One page of the engine, shown in a widget of its own.
class BrowserEnginePage {
public:
    virtual QWidget* widget() = 0;
    virtual void load(const QUrl& url) = 0;
    // Shows the address in place of the page in view, which leaves no entry
    // of its own in the history; as the page's own navigation.
    virtual void replace(const QUrl& url) = 0;
    // Runs the script in the page; done is called once it has run, unless
    // the page went first.
    virtual void runScript(const QString& script, std::function<void()> done) = 0;
    virtual QUrl url() const = 0;
    virtual QString title() const = 0;
    virtual int historyCount() const = 0;
    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual void stop() = 0;
    virtual void reload() = 0;
    // Prints the page; enginePrintFinished follows. The printer stays the
    // caller's, and must live until then.
    virtual void print(QPrinter* printer) = 0;
    // Ends the page and stops its events. With a print still running, the
    // page stays, hidden, until the print is done, and then deletes itself
    // and the printer, which it now owns.
    virtual void release(QPrinter* printerInUse) = 0;

protected:
    virtual ~BrowserEnginePage() = default;
};

// The table the library hands out.
struct BrowserEngineApi {
    int abiVersion;
    BrowserEnginePage* (*createPage)(QWidget* parent, BrowserEngineEvents* events);
    // "Qt WebEngine <version> (Chromium <version>)".
    QString (*engineVersion)();
};

inline constexpr int kBrowserEngineAbi = 5;
// The function the library exports.
inline constexpr char kBrowserEngineEntry[] = "twBrowserEngineApi";

class TW_PLATFORM_EXPORT BrowserEngine {
public:
    // Loads the library on the first call, with the hourglass shown; null
    // when it is missing, fails to load, or is still being loaded by an
    // outer call. A failure is final for the run.
    static const BrowserEngineApi* api();
    static bool isLoaded();
    static bool isLoading();
    // Why the load failed (empty when it did not).
    static QString errorString();
    // The library's file name, as messages name it.
    static QString libraryName();
    // Where the library is looked for: the program folder, unless set.
    static QString libraryFile();
    static void setLibraryFile(const QString& path);
};

} // namespace tw
