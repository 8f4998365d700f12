#include "HelpState.h"

HelpState& helpState()
{
    static HelpState state;
    return state;
}

QString returnHelpFolder(const QString& page)
{
    const qsizetype slash = page.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    return page.left(slash + 1);
}

void applyPathRule(QString& page)
{
    // Component libraries live in TWDLL/ beside the help folder, so the
    // paths they build name that folder; the pages are one level up.
    static const QString twdll = QStringLiteral("/TWDLL/");
    const qsizetype at = page.indexOf(twdll, 0, Qt::CaseSensitive);
    if (at >= 0)
        page.remove(at + 1, twdll.size() - 1);

    HelpState& s = helpState();
    s.currentPage = page;
    s.helpFolder = returnHelpFolder(page);
    s.homePage = page;
    static const QString help = QStringLiteral("help/");
    const qsizetype h = page.lastIndexOf(help, -1, Qt::CaseSensitive);
    if (h >= 0)
        s.homePage = page.left(h + help.size()) + QStringLiteral("default.htm");
}
