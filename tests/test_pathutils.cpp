// Path, file and string helpers: parsePath's parts, file searches against a
// real folder, canonical names, and the URL handed to the desktop.
#include "platform/PathUtils.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#ifndef Q_MOC_RUN // moc needs none of QtTest (support/TestEnv.h)
#include <QtTest>
#endif

#include <sys/stat.h>

using namespace tw;

// Tests of the path, file and string helpers as slot pairs: each name_data slot fills a table, and
// QtTest runs the matching slot once per row. The fileSearch rows use files that makeFixture
// writes once under env's root folder.
class TestPathUtils : public QObject {
    Q_OBJECT

private slots:
    void parsePathParts_data();
    void parsePathParts();
    void addslashCases_data();
    void addslashCases();
    void fileTitleCases_data();
    void fileTitleCases();
    void countOfCases_data();
    void countOfCases();
    void nullToEmptyCases_data();
    void nullToEmptyCases();

    void fileSearch_data();
    void fileSearch();
    void fileSearchEmptyPath();

    void longPathNameResolves();

    void shellOpenHandsEncodedFileUrl();
    void shellOpenUrlKinds_data();
    void shellOpenUrlKinds();
    void cleanup();

private:
    void makeFixture();

    // Gives the folder every test writes into; its root() ends with "/", so relative names are
    // appended straight to it.
    tw::test::TestEnv env;
    // Keeps makeFixture from running twice. A second mkfifo or QFile::link on a name that already
    // exists would fail its QVERIFY.
    bool m_fixtureMade = false;
};

void TestPathUtils::parsePathParts_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QVariant>("code");
    QTest::addColumn<QString>("expected");

    // One path run through every code, in numeric and letter form. Example: "2"/"DR" give
    // "/Web/Site/", and the "-" forms give the same folder without its final "/".
    const QString site = QStringLiteral("/Web/Site/index.html");
    // Codes are matched as whole strings, so lowercase, a trailing space, a doubled dash, an
    // unknown "8" or an empty code all give "".
    const struct { const char* code; const char* expected; } siteRows[] = {
        {"1", ""}, {"DV", ""},
        {"2", "/Web/Site/"}, {"DR", "/Web/Site/"}, {"-2", "/Web/Site"}, {"-DR", "/Web/Site"},
        {"3", "/Web/Site/"}, {"DD", "/Web/Site/"}, {"-3", "/Web/Site"}, {"-DD", "/Web/Site"},
        {"4", "index"}, {"BA", "index"},
        {"5", ".html"}, {"EX", ".html"}, {"-5", "html"}, {"-EX", "html"},
        {"6", "index.html"}, {"BE", "index.html"},
        {"7", "/Web/Site/index"}, {"DB", "/Web/Site/index"},
        // codes are compared exactly
        {"dv", ""}, {"dd", ""}, {"be", ""}, {"DD ", ""}, {"--DR", ""}, {"8", ""}, {"", ""},
    };
    // Each row is tagged "site " plus its code, so the empty code gets the tag "site ".
    for (const auto& r : siteRows)
        QTest::addRow("site %s", r.code) << site << QVariant(QString::fromLatin1(r.code))
                                         << QString::fromLatin1(r.expected);
    // parsePath also takes an int code in the QVariant; 3 and 7 give the same results as "3" and
    // "7".
    QTest::newRow("numeric code 3") << site << QVariant(3) << "/Web/Site/";
    QTest::newRow("numeric code 7") << site << QVariant(7) << "/Web/Site/index";

    // A folder path ending with "/" has no name.
    QTest::newRow("folder DR") << "/Web/" << QVariant("DR") << "/Web/";
    QTest::newRow("folder -DR") << "/Web/" << QVariant("-DR") << "/Web";
    QTest::newRow("folder -DD") << "/Web/Site/" << QVariant("-DD") << "/Web/Site";
    // "/Web/" has nothing after its last "/", so the name parts BA and EX come out empty, while DB
    // keeps the folder.
    QTest::newRow("folder BA") << "/Web/" << QVariant("BA") << "";
    QTest::newRow("folder EX") << "/Web/" << QVariant("EX") << "";
    QTest::newRow("folder DB") << "/Web/" << QVariant("DB") << "/Web/";
    QTest::newRow("dotted folder BE") << "/a.b/" << QVariant("BE") << "";
    // On the bare root "/", "-DR" still gives "/". Compare "/index.htm" with "-DD" below, which
    // gives "".
    QTest::newRow("root DR") << "/" << QVariant("DR") << "/";
    QTest::newRow("root -DR") << "/" << QVariant("-DR") << "/";

    // A name without any "/".
    QTest::newRow("bare DV") << "index.htm" << QVariant("DV") << "";
    // Without a "/" there is no folder, so DV and DR give "". BE gives the whole text, and DB
    // drops only the extension.
    QTest::newRow("bare DR") << "index.htm" << QVariant("DR") << "";
    QTest::newRow("bare BE") << "index.htm" << QVariant("BE") << "index.htm";
    QTest::newRow("bare DB") << "index.htm" << QVariant("DB") << "index";

    // The extension runs from the name's first ".".
    QTest::newRow("tar.gz BA") << "archive.tar.gz" << QVariant("BA") << "archive";
    // The extension starts at the first ".": ".tar.gz" with EX, and "tar.gz" once "-" drops that
    // dot.
    QTest::newRow("tar.gz EX") << "archive.tar.gz" << QVariant("EX") << ".tar.gz";
    QTest::newRow("tar.gz -EX") << "archive.tar.gz" << QVariant("-EX") << "tar.gz";
    QTest::newRow("tar.gz DB") << "/x/archive.tar.gz" << QVariant("DB") << "/x/archive";
    QTest::newRow("no ext EX") << "/x/README" << QVariant("EX") << "";
    QTest::newRow("no ext BA") << "/x/README" << QVariant("BA") << "README";
    // For ".htaccess" the first "." is at position 0, so the base is empty and the whole name is
    // the extension.
    QTest::newRow("dot name BA") << "/x/.htaccess" << QVariant("BA") << "";
    QTest::newRow("dot name EX") << "/x/.htaccess" << QVariant("EX") << ".htaccess";

    // A "." in a folder name is not an extension.
    QTest::newRow("dotted folder BA") << "/a.b/c" << QVariant("BA") << "c";
    QTest::newRow("dotted folder EX") << "/a.b/c" << QVariant("EX") << "";
    QTest::newRow("dotted folder DB") << "/a.b/c" << QVariant("DB") << "/a.b/c";

    // ":" is an ordinary character: no drive.
    QTest::newRow("colon folder DD") << "/tmp/a:b/x.htm" << QVariant("DD") << "/tmp/a:b/";
    QTest::newRow("colon folder DV") << "/tmp/a:b/x.htm" << QVariant("DV") << "";
    QTest::newRow("colon name BE") << "C:file.txt" << QVariant("BE") << "C:file.txt";
    QTest::newRow("colon name BA") << "C:file.txt" << QVariant("BA") << "C:file";

    // Root-level file; "-" drops the only "/".
    QTest::newRow("root file DD") << "/index.htm" << QVariant("DD") << "/";
    QTest::newRow("root file -DD") << "/index.htm" << QVariant("-DD") << "";

    // The folder starts at the first "/": text before it belongs to no part.
    QTest::newRow("relative DR") << "a/b/c.txt" << QVariant("DR") << "/b/";
    QTest::newRow("relative BE") << "a/b/c.txt" << QVariant("BE") << "c.txt";

    QTest::newRow("empty DB") << "" << QVariant("DB") << "";

    // No 16-bit limit on positions.
    const QString deep = QStringLiteral("/") + QString(40000, QLatin1Char('d')) + QStringLiteral("/f.htm");
    // The path is "/" + 40000 "d" + "/f.htm", 40007 characters. Dropping the 5 of "f.htm" leaves
    // the folder with its "/", which sits past position 32767.
    QTest::newRow("long DD") << deep << QVariant("DD") << deep.left(deep.size() - 5);
    QTest::newRow("long EX") << deep << QVariant("EX") << ".htm";
}

void TestPathUtils::parsePathParts()
{
    QFETCH(QString, path);
    QFETCH(QVariant, code);
    QFETCH(QString, expected);
    // The code stays a QVariant, so both the string and the int forms reach parsePath unchanged.
    QCOMPARE(parsePath(path, code), expected);
}

void TestPathUtils::addslashCases_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    // addslash appends "/" only when the text doesn't already end with one. Empty text gives "/",
    // and a final "\\" is not taken as a separator.
    QTest::newRow("with slash") << "/Web/" << "/Web/";
    QTest::newRow("without") << "/Web" << "/Web/";
    QTest::newRow("empty") << "" << "/";
    QTest::newRow("root") << "/" << "/";
    QTest::newRow("backslash is ordinary") << "/a\\" << "/a\\/";
}

void TestPathUtils::addslashCases()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(addslash(path), expected);
}

void TestPathUtils::fileTitleCases_data()
{
    QTest::addColumn<QVariant>("path");
    QTest::addColumn<QString>("expected");
    // fileTitle gives what follows the last "/". A trailing "/" gives "", a colon is kept, and a
    // number is turned into its text ("42").
    QTest::newRow("path") << QVariant("/Web/Site/index.html") << "index.html";
    QTest::newRow("bare name") << QVariant("index.html") << "index.html";
    QTest::newRow("folder") << QVariant("/Web/Site/") << "";
    QTest::newRow("colon kept") << QVariant("/tmp/a:b") << "a:b";
    QTest::newRow("number") << QVariant(42) << "42";
    QTest::newRow("empty") << QVariant(QString()) << "";
}

void TestPathUtils::fileTitleCases()
{
    QFETCH(QVariant, path);
    QFETCH(QString, expected);
    QCOMPARE(fileTitle(path), expected);
}

void TestPathUtils::countOfCases_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<qsizetype>("expected");
    // Three lines without a final break hold two "\r\n". "aaa" holds "aa" at positions 0 and 1, so
    // matches may overlap. An empty pattern counts 0.
    QTest::newRow("three lines, no final break") << "one\r\ntwo\r\nthree" << "\r\n" << qsizetype(2);
    QTest::newRow("overlapping") << "aaa" << "aa" << qsizetype(2);
    QTest::newRow("case-sensitive") << "Tag tag TAG" << "tag" << qsizetype(1);
    QTest::newRow("at both ends") << "xyx" << "x" << qsizetype(2);
    QTest::newRow("absent") << "abc" << "d" << qsizetype(0);
    QTest::newRow("longer than text") << "ab" << "abc" << qsizetype(0);
    QTest::newRow("empty pattern") << "abc" << "" << qsizetype(0);
    QTest::newRow("empty both") << "" << "" << qsizetype(0);
    // 70000 breaks pass both 32767 and 65535, so counts must not be held in 16 bits.
    QTest::newRow("past 32767") << QString(70000, QLatin1Char('\n')) << "\n" << qsizetype(70000);
}

void TestPathUtils::countOfCases()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(qsizetype, expected);
    QCOMPARE(countOf(text, pattern), expected);
}

void TestPathUtils::nullToEmptyCases_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    // Invalid values and null values of any type give "". The non-null 0 and true give "0" and
    // "true".
    QTest::newRow("invalid") << QVariant() << "";
    // What QtSql answers for a NULL field: a null value of the field's type.
    QTest::newRow("null int") << QVariant(QMetaType::fromType<int>()) << "";
    QTest::newRow("null text") << QVariant(QMetaType::fromType<QString>()) << "";
    QTest::newRow("null string inside") << QVariant(QString()) << "";
    QTest::newRow("zero") << QVariant(0) << "0";
    QTest::newRow("text") << QVariant(QStringLiteral("abc")) << "abc";
    QTest::newRow("bool") << QVariant(true) << "true";
}

void TestPathUtils::nullToEmptyCases()
{
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    const QString result = nullToEmpty(value);
    QCOMPARE(result, expected);
    // Non-null, so binding it to a query gives '' and not NULL.
    QVERIFY(!result.isNull());
}

// Builds one of each kind of entry the searches must tell apart: a plain file, hidden files, a
// name with brackets, a file in a subfolder, a folder named like a file, an empty folder, a link
// to a file, a link to nothing and a named pipe.
void TestPathUtils::makeFixture()
{
    if (m_fixtureMade)
        return;
    // Set before anything is built, so a failed step is not retried on a later call.
    m_fixtureMade = true;
    const QString root = env.root();
    env.writeFile(QStringLiteral("page.htm"), "<p>");
    env.writeFile(QStringLiteral(".hidden.htm"), "x");
    env.writeFile(QStringLiteral(".only.css"), "x");
    env.writeFile(QStringLiteral("a[1].txt"), "x");
    env.writeFile(QStringLiteral("sub/inner.htm"), "x");
    QVERIFY(QDir(root).mkpath(QStringLiteral("folder.htm")));
    QVERIFY(QDir(root).mkpath(QStringLiteral("emptydir")));
    QVERIFY(QFile::link(root + QStringLiteral("page.htm"), root + QStringLiteral("linked.lnk")));
    // gone.htm is never written, so this link never resolves.
    QVERIFY(QFile::link(root + QStringLiteral("gone.htm"), root + QStringLiteral("dangling.lnk")));
    QVERIFY(::mkfifo(QFile::encodeName(root + QStringLiteral("pipe.fifo")).constData(), 0600) == 0);
}

void TestPathUtils::fileSearch_data()
{
    // Runs before fileSearch, so every row's name already exists (or is known missing) when the
    // checks run.
    makeFixture();
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("found");   // fileFound
    QTest::addColumn<bool>("exists");  // FileExists

    // Only regular files count, reached directly or through a link. Case counts, and hidden names,
    // folders, pipes, dangling links and a trailing "/" all fail.
    QTest::newRow("normal file") << "page.htm" << true << true;
    QTest::newRow("case differs") << "Page.htm" << false << false;
    QTest::newRow("hidden file") << ".hidden.htm" << false << false;
    QTest::newRow("folder") << "folder.htm" << false << false;
    QTest::newRow("folder with slash") << "sub/" << false << false;
    QTest::newRow("file in subfolder") << "sub/inner.htm" << true << true;
    QTest::newRow("missing file") << "missing.htm" << false << false;
    QTest::newRow("missing folder") << "nodir/page.htm" << false << false;
    QTest::newRow("link to file") << "linked.lnk" << true << true;
    QTest::newRow("dangling link") << "dangling.lnk" << false << false;
    QTest::newRow("pipe") << "pipe.fifo" << false << false;
    QTest::newRow("file with slash") << "page.htm/" << false << false;

    // "*" and "?" match within one folder and are case-sensitive. They never match hidden names,
    // even with ".h*", or folders. "[" and "]" are literal, so "a[1]*" finds "a[1].txt" and "a1*"
    // finds nothing.
    QTest::newRow("star") << "*.htm" << true << true;
    QTest::newRow("question mark") << "p?ge.htm" << true << true;
    QTest::newRow("star case differs") << "*.HTM" << false << false;
    QTest::newRow("star only hidden") << "*.css" << false << false;
    QTest::newRow("star hidden prefix") << ".h*" << false << false;
    QTest::newRow("star folder only") << "folder*" << false << false;
    QTest::newRow("star empty folder") << "emptydir/*" << false << false;
    QTest::newRow("star subfolder") << "sub/*.htm" << true << true;
    QTest::newRow("star missing folder") << "nodir/*" << false << false;
    QTest::newRow("brackets are literal") << "a[1]*" << true << true;
    QTest::newRow("brackets no class") << "a1*" << false << false;
}

void TestPathUtils::fileSearch()
{
    QFETCH(QString, relative);
    QFETCH(bool, found);
    QFETCH(bool, exists);
    // Each row expects the same answer from fileFound and FileExists.
    const QString path = env.root() + relative;
    QCOMPARE(fileFound(path), found);
    QCOMPARE(FileExists(path), exists);
}

void TestPathUtils::fileSearchEmptyPath()
{
    QVERIFY(!FileExists(QString()));
    QVERIFY(!fileFound(QString()));
    // An existing folder given with its trailing "/".
    QVERIFY(!FileExists(env.root()));
}

// longPathName follows links and folds ".." and "//" into the canonical name, so "alias" resolves
// to "real". A missing folder, a wrong case, a relative path or an empty one gives a null QString.
void TestPathUtils::longPathNameResolves()
{
    const QString root = env.root();
    env.writeFile(QStringLiteral("real/Page.htm"), "x");
    QVERIFY(QFile::link(root + QStringLiteral("real"), root + QStringLiteral("alias")));
    // Built from the root's canonical path, so links in the root's own path resolve too.
    const QString expected = QDir(root).canonicalPath() + QStringLiteral("/real/Page.htm");

    QCOMPARE(longPathName(root + QStringLiteral("alias/Page.htm")), expected);
    QCOMPARE(longPathName(root + QStringLiteral("real/../alias//Page.htm")), expected);
    QCOMPARE(longPathName(root + QStringLiteral("nofolder/Page.htm")), QString());
    QCOMPARE(longPathName(root + QStringLiteral("real/page.htm")), QString());  // case counts
    QCOMPARE(longPathName(QStringLiteral("real/Page.htm")), QString());        // relative
    QCOMPARE(longPathName(QString()), QString());
}

void TestPathUtils::shellOpenHandsEncodedFileUrl()
{
    QList<QUrl> opened;
    // Records each URL instead of handing it to the desktop. cleanup clears the recorder, because
    // it holds a reference to this local list.
    setUrlOpener([&opened](const QUrl& url) { opened << url; });

    const QString path = env.root() + QStringLiteral("my docs/#1 page.htm");
    // The space and "#" must stay in the path. "#" is encoded as %23, not read as a fragment, and
    // an empty path opens nothing.
    shellOpen(path);
    shellOpen(QString());  // nothing to open

    QCOMPARE(opened.size(), 1);
    const QUrl url = opened.first();
    QVERIFY(url.isLocalFile());
    QCOMPARE(url.toLocalFile(), path);
    QVERIFY(url.fragment().isEmpty());
    const QByteArray encoded = url.toEncoded();
    QVERIFY2(encoded.endsWith("/my%20docs/%231%20page.htm"), encoded.constData());
}

void TestPathUtils::shellOpenUrlKinds_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("expected");  // QUrl::toString()
    QTest::newRow("web address") << "https://example.org/a?b=1#top" << "https://example.org/a?b=1#top";
    QTest::newRow("mailto") << "mailto:someone@example.org" << "mailto:someone@example.org";
    QTest::newRow("www") << "www.example.org" << "http://www.example.org";
    QTest::newRow("colon in folder") << "/tmp/a:b/x.htm" << "file:///tmp/a:b/x.htm";
    QTest::newRow("file url kept") << "file:///tmp/x.htm" << "file:///tmp/x.htm";
    QTest::newRow("relative with colon")
        << "a:b/x.htm" << QUrl::fromLocalFile(QDir::currentPath() + QStringLiteral("/a:b/x.htm")).toString();
}

void TestPathUtils::shellOpenUrlKinds()
{
    QFETCH(QString, target);
    QFETCH(QString, expected);
    QCOMPARE(shellOpenUrl(target).toString(), expected);
}

void TestPathUtils::cleanup()
{
    // Runs after every test function, so no recorder outlives the list it writes to.
    setUrlOpener({});
}

TW_TEST_MAIN(TestPathUtils)
#include "test_pathutils.moc"
