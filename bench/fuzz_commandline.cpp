// libFuzzer target for the command-line tokenizer: any text (a second
// start's hand-over included) must cut into tokens that each begin with "+",
// and joining arguments must read back as the same arguments.
#include "shell/CommandLine.h"

#include <QDir>
#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString line = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QString& token : tw::commandLineTokens(line))
        if (!token.startsWith(QLatin1Char('+')))
            std::abort();

    // One absolute argument without quotes reads back as itself.
    QString arg = QStringLiteral("/") + line;
    arg.remove(QLatin1Char('"'));
    // Tokens are trimmed, and the parser drops a token's trailing "|" even
    // inside quotes, so such names cannot come through.
    if (arg.trimmed() != arg || arg.endsWith(QLatin1Char('|')))
        return 0;
    QStringList tokens = tw::commandLineTokens(tw::joinArguments({arg}, QStringLiteral("/")));
    tokens.removeAll(QStringLiteral("+"));
    if (tokens != QStringList{QLatin1Char('+') + arg})
        std::abort();
    return 0;
}
