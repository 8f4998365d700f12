#pragma once
// Offsets in a text <-> (column, line), for commands that work on a copy of
// the document's text.
#include "editor/SourceView.h"

#include <QString>
#include <QStringView>

#include <algorithm>
#include <vector>

namespace tw {

// CR LF, CR and LF each end a line, as in the editing control.
struct LineMap {
    std::vector<qsizetype> starts{0};
    explicit LineMap(QStringView text)
    {
        const QChar* d = text.data();
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n; ++i) {
            if (d[i] == QLatin1Char('\r')) {
                if (i + 1 < n && d[i + 1] == QLatin1Char('\n'))
                    ++i;
                starts.push_back(i + 1);
            } else if (d[i] == QLatin1Char('\n')) {
                starts.push_back(i + 1);
            }
        }
    }
    qsizetype offset(int column, int line) const
    {
        line = std::clamp(line, 0, int(starts.size()) - 1);
        return starts[std::size_t(line)] + std::max(column, 0);
    }
    TextPos pos(qsizetype offset) const
    {
        auto it = std::upper_bound(starts.begin(), starts.end(), offset);
        const auto line = std::size_t(it - starts.begin()) - 1;
        return {int(offset - starts[line]), int(line)};
    }
};

} // namespace tw
