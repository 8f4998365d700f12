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

class TestOptions : public QObject {
    Q_OBJECT
    test::TestEnv env;

    static QString option(QLatin1StringView key) { return Settings::get(keys::appMain, keys::secOptions, key); }

private slots:
    void init()
    {
        Settings::flush(); // nothing pending may land in the fresh store
        QDir(env.root() + "config").removeRecursively();
        Settings::reset();
        test::resetProgramState();
        test::setFact(&ProgramFacts::strREGENTRY, keys::appMain);
    }

    void freshStoreGivesDefaultsAndApplyWritesEveryKey()
    {
        optionsStore().load();
        const Options& o = optionsStore().options();
        QCOMPARE(o.showTips, 1);
        QVERIFY(o.autoSuggest && o.autoCloseTags && o.autoCheckTags && o.convertSlash);
        QVERIFY(o.showDescription && o.closeToolbox && o.wordWrapOn);
        QVERIFY(!o.addFile && !o.showSideBarAtStartup && !o.showToolboxAtStartup);
        QCOMPARE(o.convertMode, 2);
        QCOMPARE(o.colourTag, Colour(0x800000));
        QCOMPARE(o.colourValue, Colour(0x808000));
        QCOMPARE(o.colourLink, Colour(0x800080));
        QCOMPARE(o.undoGroup, 0);

        optionsStore().save();
        for (auto key : {keys::showTips, keys::autoSuggest, keys::showToolboxAtStartup, keys::showSideBarAtStartup,
                         keys::colourText, keys::colourTag, keys::colourCode, keys::colourLink, keys::colourValue,
                         keys::colourComment, keys::colourBookmark, keys::wordWrapOn, keys::autoCloseTags,
                         keys::autoCheckTags, keys::convertMode, keys::convertSlash, keys::addFile,
                         keys::showDescription, keys::closeToolbox})
            QVERIFY2(Settings::contains(keys::appMain, keys::secOptions, key), key.data());
        QCOMPARE(option(keys::colourTag), QString("8388608")); // navy, 0x00BBGGRR
        QCOMPARE(option(keys::autoSuggest), QString("True"));
        QCOMPARE(Settings::get(keys::appMain, keys::secSettings, keys::showLineNumbers), QString("True"));
    }

    void storedValuesAreReadBackAndToolboxNeverOpensItself()
    {
        Settings::set(keys::appMain, keys::secOptions, keys::showToolboxAtStartup, true);
        Settings::set(keys::appMain, keys::secOptions, keys::autoSuggest, false);
        Settings::set(keys::appMain, keys::secOptions, keys::colourLink, QString("255"));
        Settings::set(keys::appMain, keys::secOptions, keys::convertMode, QString("junk"));
        Settings::set(keys::appMain, keys::secSettings, keys::undoGroup, QString("2"));
        optionsStore().load();
        QVERIFY(!optionsStore().options().showToolboxAtStartup);
        QVERIFY(!optionsStore().options().autoSuggest);
        QCOMPARE(optionsStore().options().convertMode, 2); // unreadable: the default
        QCOMPARE(optionsStore().options().undoGroup, 2);
        // LINK is used by nothing but written back as read.
        optionsStore().save();
        QCOMPARE(option(keys::colourLink), QString("255"));
    }

    void customColoursGoToC1ToC10()
    {
        std::array<Colour, 10> colours{};
        for (int i = 0; i < 10; ++i)
            colours[size_t(i)] = Colour(i * 1000);
        saveCustomColours(colours);
        QCOMPARE(Settings::get(keys::appMain, keys::secCustomColours, "C1"), QString("0"));
        QCOMPARE(Settings::get(keys::appMain, keys::secCustomColours, "C10"), QString("9000"));
    }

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
        QTest::newRow("unfinished quote") << "+DEVHELP,\"/w/a" << QStringList{"+", "+DEVHELP"};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void commandLineTokens()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, tokens);
        QCOMPARE(tw::commandLineTokens(line), tokens);
    }

    void switchesAndStartFile()
    {
        const QString a = env.writeFile("w/a.htm", "a");
        const QString b = env.writeFile("w/b,c.htm", "b");
        parseCommandLine("+UNLIMITEDDOCS,+toolbox," + a + ",\"" + b + "\"");
        QCOMPARE(programFacts().maxDocs, 9999);
        QVERIFY(optionsStore().options().showToolboxAtStartup);
        QCOMPARE(Settings::get(keys::appMain, keys::secOptions, keys::showToolboxAtStartup), QString("True"));
        QCOMPARE(programFacts().startFile, QFileInfo(b).canonicalFilePath()); // the last path wins
        parseCommandLine("relative.htm");
        QVERIFY(programFacts().startFile.isEmpty());
        parseCommandLine(env.root() + "w/missing.htm");
        QVERIFY(programFacts().startFile.isEmpty());
    }

    void argumentsJoinIntoTheSameTokens()
    {
        const QString a = env.writeFile("w/x+y, z.htm", "a");
        const QString line = joinArguments({"+DEVHELP", a, "w/rel.htm"}, env.root());
        QStringList tokens = tw::commandLineTokens(line);
        tokens.removeAll("+"); // empty tokens between separators mean nothing
        QCOMPARE(tokens, (QStringList{"+DEVHELP", "+" + a, "+" + env.root() + "w/rel.htm"}));
        parseCommandLine(joinArguments({"w/x+y, z.htm"}, env.root()));
        QCOMPARE(programFacts().startFile, QFileInfo(a).canonicalFilePath());
    }
};

TW_TEST_MAIN(TestOptions)
#include "test_options.moc"
