// The options record and the command line's switches and tokens.
#include "tests/support/TestEnv.h"
#include "tests/support/ProgramState.h"

#include "platform/Settings.h"
#include "platform/SettingsKeys.h"
#include "shell/CommandLine.h"
#include "model/ProgramFacts.h"
#include "model/Options.h"

#include <QDir>

using namespace tw;

// Runs as a Qt Test case: each private slot below is a test function, and init runs before each
// one, so every test starts from an empty settings store, cleared program facts and the main
// application key in place.
class TestOptions : public QObject {
    Q_OBJECT
    test::TestEnv env;

    // Returns the raw stored text of a key in the options section, so checks see the written form,
    // such as "True" or a decimal colour, rather than the loaded value.
    static QString option(QLatin1StringView key) { return Settings::get(keys::appMain, keys::secOptions, key); }

private slots:
    void init()
    {
        Settings::flush(); // nothing pending may land in the fresh store
        // The order matters: the flush comes before the folder is deleted and the reset after it,
        // so nothing from the previous test recreates files in the emptied config folder.
        QDir(env.root() + "config").removeRecursively();
        Settings::reset();
        // Clears program facts such as maxDocs, startFile and helpIdMode, which the command-line
        // tests below set.
        test::resetProgramState();
        // Points strREGENTRY at keys::appMain, the same application key every check in this file
        // reads back.
        test::setFact(&ProgramFacts::strREGENTRY, keys::appMain);
    }

    void freshStoreGivesDefaultsAndApplyWritesEveryKey()
    {
        // Loading from the empty store finds nothing to read, so each field checked below holds
        // its default.
        optionsStore().load();
        const Options& o = optionsStore().options();
        QCOMPARE(o.showTips, 1);
        QVERIFY(o.autoSuggest && o.autoCloseTags && o.autoCheckTags && o.convertSlash);
        QVERIFY(o.showDescription && o.closeToolbox && o.wordWrapOn);
        QVERIFY(!o.addFile && !o.showSideBarAtStartup && !o.showToolboxAtStartup);
        QCOMPARE(o.convertMode, 2);
        // Colours are in the 0x00BBGGRR form named further down, so 0x800000 has blue at 0x80 and
        // red at zero.
        QCOMPARE(o.colourTag, Colour(0x800000));
        QCOMPARE(o.colourValue, Colour(0x808000));
        QCOMPARE(o.colourLink, Colour(0x800080));
        QCOMPARE(o.undoGroup, 0);

        // Save must write all nineteen listed keys although none was ever set; key.data() names
        // the missing one in a failure.
        optionsStore().save();
        for (auto key : {keys::showTips, keys::autoSuggest, keys::showToolboxAtStartup, keys::showSideBarAtStartup,
                         keys::colourText, keys::colourTag, keys::colourCode, keys::colourLink, keys::colourValue,
                         keys::colourComment, keys::colourBookmark, keys::wordWrapOn, keys::autoCloseTags,
                         keys::autoCheckTags, keys::convertMode, keys::convertSlash, keys::addFile,
                         keys::showDescription, keys::closeToolbox})
            QVERIFY2(Settings::contains(keys::appMain, keys::secOptions, key), key.data());
        // The colour is written as its decimal value: 0x800000 = 8 × 16^5 = 8388608.
        QCOMPARE(option(keys::colourTag), QString("8388608")); // navy, 0x00BBGGRR
        QCOMPARE(option(keys::autoSuggest), QString("True"));
        // showLineNumbers lives in the settings section, not the options section, yet save still
        // writes it, with its default on.
        QCOMPARE(Settings::get(keys::appMain, keys::secSettings, keys::showLineNumbers), QString("True"));
    }

    void storedValuesAreReadBackAndToolboxNeverOpensItself()
    {
        // The stored true is ignored on load, as checked below; only the +toolbox switch in
        // switchesAndStartFile turns it on.
        Settings::set(keys::appMain, keys::secOptions, keys::showToolboxAtStartup, true);
        Settings::set(keys::appMain, keys::secOptions, keys::autoSuggest, false);
        Settings::set(keys::appMain, keys::secOptions, keys::colourLink, QString("255"));
        // A convertMode that is no number falls back to the default of 2.
        Settings::set(keys::appMain, keys::secOptions, keys::convertMode, QString("junk"));
        // undoGroup is read from the settings section, like showLineNumbers.
        Settings::set(keys::appMain, keys::secSettings, keys::undoGroup, QString("2"));
        optionsStore().load();
        QVERIFY(!optionsStore().options().showToolboxAtStartup);
        QVERIFY(!optionsStore().options().autoSuggest);
        QCOMPARE(optionsStore().options().convertMode, 2); // unreadable: the default
        QCOMPARE(optionsStore().options().undoGroup, 2);
        // LINK is used by nothing but written back as read.
        optionsStore().save();
        // The text "255" is loaded and saved again unchanged.
        QCOMPARE(option(keys::colourLink), QString("255"));
    }

    void customColoursGoToC1ToC10()
    {
        // Ten entries; index i is written under the key "C" followed by i + 1.
        std::array<Colour, 10> colours{};
        for (int i = 0; i < 10; ++i)
            colours[size_t(i)] = Colour(i * 1000);
        saveCustomColours(colours);
        QCOMPARE(Settings::get(keys::appMain, keys::secCustomColours, "C1"), QString("0"));
        QCOMPARE(Settings::get(keys::appMain, keys::secCustomColours, "C10"), QString("9000"));
    }

    // Each row shows a rule of the tokenizer: pieces are cut at "+" and "," outside double quotes,
    // the quotes are dropped, blanks do not cut, and every piece comes back with a "+" in front,
    // so a line starting with "+" yields a lone "+" for its empty first piece.
    void commandLineTokens_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("tokens");
        QTest::newRow("quoted path with blanks") << "\"/My Documents/page one.htm\""
                                                 << QStringList{"+/My Documents/page one.htm"};
        QTest::newRow("path then switch") << "/w/a.htm+DEVHELP" << QStringList{"+/w/a.htm", "+DEVHELP"};
        QTest::newRow("blank does not separate") << "+DEVHELP /w/a.htm" << QStringList{"+", "+DEVHELP /w/a.htm"};
        QTest::newRow("two paths") << "/w/a.htm,/w/b.htm" << QStringList{"+/w/a.htm", "+/w/b.htm"};
        QTest::newRow("quoted comma and plus") << "\"/w/a,b+c.htm\"" << QStringList{"+/w/a,b+c.htm"};
        QTest::newRow("unquoted comma and plus") << "/w/a,b+c.htm" << QStringList{"+/w/a", "+b", "+c.htm"};
        // The quote is not closed, so the piece it starts is dropped and only "+" and "+DEVHELP"
        // remain.
        QTest::newRow("unfinished quote") << "+DEVHELP,\"/w/a" << QStringList{"+", "+DEVHELP"};
        // An empty line gives no tokens at all, not a lone "+".
        QTest::newRow("empty") << "" << QStringList{};
    }
    void commandLineTokens()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, tokens);
        QCOMPARE(tw::commandLineTokens(line), tokens);
    }

    // parseCommandLine reads the same text form: switch names match whatever their case, and only
    // an absolute name becomes the start file.
    void switchesAndStartFile()
    {
        const QString a = env.writeFile("w/a.htm", "a");
        // The comma in this name would cut it, hence the quotes around it in the line that
        // follows.
        const QString b = env.writeFile("w/b,c.htm", "b");
        parseCommandLine("+UNLIMITEDDOCS,+toolbox," + a + ",\"" + b + "\"");
        // UNLIMITEDDOCS raises maxDocs to 9999.
        QCOMPARE(programFacts().maxDocs, 9999);
        QVERIFY(optionsStore().options().showToolboxAtStartup);
        // The toolbox switch also stores the option as "True", not only the loaded value.
        QCOMPARE(Settings::get(keys::appMain, keys::secOptions, keys::showToolboxAtStartup), QString("True"));
        QCOMPARE(programFacts().startFile, QFileInfo(b).canonicalFilePath()); // the last path wins
        // A relative name is not taken as a start file, and the one set by the previous line is
        // cleared.
        parseCommandLine("relative.htm");
        QVERIFY(programFacts().startFile.isEmpty());
        // Kept as named, so that opening it says it is missing.
        parseCommandLine(env.root() + "w/missing.htm");
        // canonicalFilePath gives an empty string for a missing file, so the path is compared as
        // written.
        QCOMPARE(programFacts().startFile, env.root() + "w/missing.htm");
    }

    // An argument that names an existing file is that file, whatever its
    // characters; any other argument starting with "+" holds switches, and
    // the rest are names, relative ones taken from the start folder.
    void argumentsNameFilesWhole_data()
    {
        // name is the file name inside the args folder; exists says whether the row creates that
        // file first.
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("exists");
        QTest::newRow("quote") << QByteArray("q\"uote.html") << true;
        QTest::newRow("comma and quote") << QByteArray("c,\"q.html") << true;
        QTest::newRow("comma, plus, blank") << QByteArray("x+y, z.htm") << true;
        QTest::newRow("plus first") << QByteArray("+plus.html") << true;
        // A file named exactly like the toolbox switch is opened as a file, so the toolbox stays
        // off, as checked at the end.
        QTest::newRow("a switch's name") << QByteArray("+TOOLBOX") << true;
        QTest::newRow("minus first") << QByteArray("-reverse") << true;
        // A missing plain name is no switch either; it is made absolute and kept although nothing
        // is there.
        QTest::newRow("missing, plain") << QByteArray("gone.htm") << false;
    }
    void argumentsNameFilesWhole()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, exists);
        const QString folder = env.root() + "args/";
        QDir().mkpath(folder);
        const QString path = folder + QString::fromUtf8(name);
        if (exists)
            env.writeFile("args/" + QString::fromUtf8(name), "a");
        // absoluteArguments keeps "+DEVHELP" as it is and puts the start folder, which here ends
        // in "/", in front of the relative name.
        const QByteArrayList arguments = absoluteArguments({"+DEVHELP", name}, QFile::encodeName(folder));
        QCOMPARE(arguments, (QByteArrayList{"+DEVHELP", QFile::encodeName(path)}));
        applyArguments(arguments);
        // An existing file becomes its canonical path; a missing one keeps the joined path.
        QCOMPARE(programFacts().startFile, exists ? QFileInfo(path).canonicalFilePath() : path);
        QVERIFY(programFacts().helpIdMode);
        QVERIFY(!optionsStore().options().showToolboxAtStartup);
    }

    // An argument that names nothing is read as a command line: cut at "+"
    // and "," outside quotes; a piece after "+" is a switch (unless it is an
    // absolute path), any other piece a name, taken from the start folder.
    // "@" stands for the start folder in the rows.
    void packedArgumentsAreReadAsACommandLine_data()
    {
        // argument is the one packed argument, files the names created in the start folder first,
        // expected what absoluteArguments must return, startFile the name that must end up opened
        // and helpIds whether DEVHELP took effect.
        QTest::addColumn<QByteArray>("argument");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QByteArrayList>("expected");
        QTest::addColumn<QString>("startFile"); // in the start folder
        QTest::addColumn<bool>("helpIds");
        QTest::newRow("name then switch") << QByteArray("a.htm+DEVHELP") << QStringList{"a.htm"}
                                          << QByteArrayList{"@a.htm", "+DEVHELP"} << "a.htm" << true;
        // Switch names match whatever their case, and the switch keeps its own case in the result.
        QTest::newRow("absolute name then switch") << QByteArray("@a.htm+devhelp") << QStringList{"a.htm"}
                                                   << QByteArrayList{"@a.htm", "+devhelp"} << "a.htm" << true;
        QTest::newRow("two names: the second") << QByteArray("a.htm,b.htm") << QStringList{"a.htm", "b.htm"}
                                               << QByteArrayList{"@a.htm", "@b.htm"} << "b.htm" << false;
        // The last name wins even when it names no file.
        QTest::newRow("the second even when missing") << QByteArray("a.htm,b.htm") << QStringList{"a.htm"}
                                                      << QByteArrayList{"@a.htm", "@b.htm"} << "b.htm" << false;
        QTest::newRow("switch then name") << QByteArray("+DEVHELP,a.htm") << QStringList{"a.htm"}
                                          << QByteArrayList{"+DEVHELP", "@a.htm"} << "a.htm" << true;
        // "+" followed by an absolute path gives a name, not a switch, so b.htm is opened.
        QTest::newRow("absolute path after a plus") << QByteArray("a.htm+@b.htm") << QStringList{"a.htm", "b.htm"}
                                                    << QByteArrayList{"@a.htm", "@b.htm"} << "b.htm" << false;
        // A piece after "+" that is no known switch is dropped from the result.
        QTest::newRow("unknown switch left out") << QByteArray("a.htm+NOSUCH") << QStringList{"a.htm"}
                                                 << QByteArrayList{"@a.htm"} << "a.htm" << false;
        // "DEVHELP a.htm" is one piece and no known switch, so nothing comes out: no start file
        // and no help-id mode.
        QTest::newRow("a blank does not separate") << QByteArray("+DEVHELP a.htm") << QStringList{"a.htm"}
                                                   << QByteArrayList{} << "" << false;
        QTest::newRow("quoted name keeps its comma and plus")
            << QByteArray("\"x,y+z.htm\"+DEVHELP") << QStringList{"x,y+z.htm"}
            << QByteArrayList{"@x,y+z.htm", "+DEVHELP"} << "x,y+z.htm" << true;
        // The quote marks cut the argument as well, giving three names; the last, ".htm", becomes
        // the start file though no such file exists.
        QTest::newRow("quotes cut too") << QByteArray("gone, \"really\".htm") << QStringList{}
                                        << QByteArrayList{"@gone", "@really", "@.htm"} << ".htm" << false;
        // A name of an existing file is that file, whatever its characters.
        QTest::newRow("existing file with a switch's form")
            << QByteArray("a.htm+DEVHELP") << QStringList{"a.htm", "a.htm+DEVHELP"}
            << QByteArrayList{"@a.htm+DEVHELP"} << "a.htm+DEVHELP" << false;
        QTest::newRow("existing file with a comma") << QByteArray("a.htm,b.htm") << QStringList{"a.htm,b.htm", "b.htm"}
                                                    << QByteArrayList{"@a.htm,b.htm"} << "a.htm,b.htm" << false;
    }
    void packedArgumentsAreReadAsACommandLine()
    {
        QFETCH(QByteArray, argument);
        QFETCH(QStringList, files);
        QFETCH(QByteArrayList, expected);
        QFETCH(QString, startFile);
        QFETCH(bool, helpIds);
        // Each row gets its own folder, packed1, packed2 and so on, so a file made by one row,
        // such as a.htm+DEVHELP, cannot make a name exist in a later row.
        static int serial = 0;
        const QString sub = QStringLiteral("packed%1/").arg(++serial);
        const QString folder = env.root() + sub;
        QVERIFY(QDir().mkpath(folder));
        for (const QString& file : files)
            env.writeFile(sub + file, "a");
        const QByteArray at = QFile::encodeName(folder);
        // "@" becomes the folder with its trailing "/", so "@a.htm" turns into the file's absolute
        // path in the argument and in the expectation alike.
        argument.replace('@', at);
        for (QByteArray& arg : expected)
            arg.replace('@', at);

        // The start folder is passed without its trailing "/", so absoluteArguments must add the
        // separator itself.
        const QByteArrayList arguments = absoluteArguments({argument}, at.chopped(1));
        QCOMPARE(arguments, expected);
        applyArguments(arguments);
        const QFileInfo opened(folder + startFile);
        // Expected start file: empty when the row names none, the canonical path for an existing
        // file, the plain joined path otherwise.
        QCOMPARE(programFacts().startFile,
                 startFile.isEmpty() ? QString() : opened.exists() ? opened.canonicalFilePath() : opened.filePath());
        QCOMPARE(programFacts().helpIdMode, helpIds);
    }

    void switchArgumentsAndTheLastName()
    {
        const QString a = env.writeFile("sw/a.htm", "a");
        const QString b = env.writeFile("sw/b.htm", "b");
        // Switches cut as the text form cuts them; a "+" argument that names
        // nothing in the start folder is switches.
        applyArguments(absoluteArguments({"+UNLIMITEDDOCS,+toolbox", "a.htm", "b.htm"},
                                         QFile::encodeName(env.root() + "sw")));
        QCOMPARE(programFacts().maxDocs, 9999);
        QVERIFY(optionsStore().options().showToolboxAtStartup);
        // Of the two names, the last, b.htm, becomes the start file.
        QCOMPARE(programFacts().startFile, QFileInfo(b).canonicalFilePath());
        // unreadableStartName stays empty while the last name decodes.
        QVERIFY(unreadableStartName().isEmpty());
        // A name that is no UTF-8 is kept as its bytes.
        applyArguments({"/w/caf\xE9.html"});
        // "\xE9" alone is not valid UTF-8, so no start file is set and the raw bytes are kept
        // instead.
        QVERIFY(programFacts().startFile.isEmpty());
        QCOMPARE(unreadableStartName(), QByteArray("/w/caf\xE9.html"));
        // A later readable name replaces the unreadable one and clears it.
        applyArguments({"/w/caf\xE9.html", a.toUtf8()});
        QCOMPARE(programFacts().startFile, QFileInfo(a).canonicalFilePath());
        QVERIFY(unreadableStartName().isEmpty());
    }
};

TW_TEST_MAIN(TestOptions)
#include "test_options.moc"
