#pragma once
// What a trapped fault reports: the record the fault dialog shows.
#include <QString>

namespace tw {

struct FaultReportRecord {
    int Number = 0;
    QString Type;
    QString Location;
    QString Command;
    QString Notes;
    QString Serious;
    QString Module;
};

} // namespace tw
