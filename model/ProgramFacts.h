#pragma once
// What start-up learns about the run and nothing changes afterwards: where
// the program lives, its name and version, the command line's switches.
#include "model/Export.h"

#include <QString>

namespace tw {

// The program's own version numbers.
inline constexpr int kVersionMajor = 4;
inline constexpr int kVersionMinor = 3;
inline constexpr int kVersionRevision = 1;

struct ProgramFacts {
    QString strREGENTRY;        // application name of every setting
    QString appPath;            // program folder, ending in "/"
    QString productTitle;       // "Tarnwick 2002"
    QString versionText;        // "Version 4.3.1"
    QString defaultExt;         // ".htm"
    int maxDocs = 100;          // open-document limit
    bool helpIdMode = false;    // Help buttons show their page number
    QString startFile;          // file named on the command line
};

// The facts of this run; empty until start-up sets them.
TW_MODEL_EXPORT const ProgramFacts& programFacts();
// Start-up (and a test standing in for it) sets the facts once per run.
TW_MODEL_EXPORT void setProgramFacts(const ProgramFacts& facts);

} // namespace tw
