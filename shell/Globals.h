#pragma once
// The program-wide state that start-up fills and the rest of the program
// reads: one set per process.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace tw {

// A colour as stored: 0x00BBGGRR.
using Colour = std::uint32_t;

// The options record: loaded after start-up, saved by the options dialog
// and the all-tags case commands.
struct Options {
    int showTips = 1;
    bool autoSuggest = true;
    bool showToolboxAtStartup = false;
    bool showSideBarAtStartup = false;
    Colour colourText = 0;
    Colour colourTag = 0x800000;
    Colour colourCode = 0x800080;
    Colour colourValue = 0x800080;
    Colour colourLink = 0x808000;
    Colour colourComment = 0x8000;
    Colour colourBookmark = 0xFFFF00;
    bool wordWrapOn = true;
    bool autoCloseTags = false;
    bool autoCheckTags = false;
    int convertMode = 0;
    bool convertSlash = false;
    bool addFile = false;
    bool showDescription = false;
    bool closeToolbox = false;
    int undoGroup = 0;
    bool showLineNumbers = true;
};

struct Globals {
    QString strREGENTRY;        // application name of every setting
    QString appPath;            // program folder, ending in "/"
    QString lastFolder;         // start folder of the file dialogs
    QString productTitle;       // "Tarnwick 2002"
    QString versionText;        // "Version 4.3.1"
    QString defaultExt;         // ".htm"
    int maxDocs = 100;          // open-document limit
    bool helpIdMode = false;    // Help buttons show their page number
    QString startFile;          // file named on the command line
    int filterIndex = 1;        // filter index of the file dialogs
    QStringList fileTypes;      // "description|*.a;*.b" entries, in file order
    QString htmlFilePattern;    // the side bar's HTML file patterns, ";"-joined
    QString htmlFolder;
    QString picFolder;
    Options options;
    bool capitalTags = false;   // never stored
    bool docToolsEnabled = true;
    QString lastCommand;
    bool startingUp = false;
    bool shuttingDown = false;
    bool closingDocument = false;
    bool closeCancelled = false;
    bool editTagMode = false;
    bool creatingDoc = false;
};

Globals& globals();

// The program's own version numbers.
inline constexpr int kVersionMajor = 4;
inline constexpr int kVersionMinor = 3;
inline constexpr int kVersionRevision = 1;

} // namespace tw
