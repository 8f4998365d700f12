// Component loading by ProgID and late-bound calls by member name.
#include "tests/support/TestEnv.h"

#include "platform/AppPaths.h"
#include "platform/Components.h"

#include <QFile>

using namespace tw;

class TestComponents : public QObject {
    Q_OBJECT
    test::TestEnv env;

private slots:
    // Runs before each test function, so the folder swapped in by
    // aFileThatIsNoLibraryFailsWithoutCrash does not carry over into the next test.
    void init() { AppPaths::setComponentPath(QStringLiteral(TW_TEST_COMPONENT_DIR)); }
    // Runs once after the last test and leaves the component path empty for whatever runs
    // afterwards.
    void cleanupTestCase() { AppPaths::setComponentPath(QString()); }

    void refusesMalformedProgIds_data()
    {
        QTest::addColumn<QString>("progId");
        // Each id breaks the library.class shape in some way: empty, one part, an empty part,
        // three parts, a relative path, a space, a slash, a hyphen, or a trailing newline.
        for (const char* id : {"", "TWTest", "TWTest.", ".clsProbe", "TWTest.clsProbe.x", "../TWTest.clsProbe",
                               "TW Test.clsProbe", "TWTest/x.clsProbe", "TWTest.cls-Probe", "TWTest.clsProbe\n"})
            QTest::newRow(id) << QString::fromLatin1(id);
    }
    void refusesMalformedProgIds()
    {
        QFETCH(QString, progId);
        // The validity check and create agree: create refuses the same ids and reports why through
        // the error out-parameter.
        QVERIFY(!Components::isValidProgId(progId));
        QString error;
        QVERIFY(!Components::create(progId, &error));
        QVERIFY(error.contains(QLatin1String("Invalid component name")));
    }

    void createsByProgIdIgnoringCase()
    {
        // Library and class names match without regard to case, so both spellings reach the same
        // probe class, whose echo returns its argument.
        for (const char* id : {"TWTest.clsProbe", "twtest.CLSPROBE"}) {
            QString error;
            auto probe = Components::create(QString::fromLatin1(id), &error);
            QVERIFY2(probe, qPrintable(error));
            QCOMPARE(Components::value(probe.get(), "echo", {"hi"}).toString(), QString("hi"));
        }
    }

    void missingLibraryOrClassIsAClearFailure()
    {
        QString error;
        QVERIFY(!Components::create("TWNothere.clsBuilder", &error));
        // The message names the library file that was looked for, the part before the dot plus
        // .so; a missing class inside a found library is named by the class part instead.
        QVERIFY(error.contains("TWNothere.so"));
        QVERIFY(!Components::create("TWTest.clsNothing", &error));
        QVERIFY(error.contains("clsNothing"));
    }

    void aFileThatIsNoLibraryFailsWithoutCrash()
    {
        // A fresh folder holds only a text file under a library's name, so loading reaches the
        // file and must fail as an ordinary error with a message.
        const QString folder = env.root() + "brokendll/";
        env.writeFile("brokendll/TWBroken.so", QByteArray("not a shared object at all"));
        AppPaths::setComponentPath(folder);
        QString error;
        QVERIFY(!Components::create("TWBroken.clsBuilder", &error));
        QVERIFY(!error.isEmpty());
    }

    void membersAreFoundIgnoringCaseAndByArgumentCount()
    {
        auto probe = Components::create("TWTest.clsProbe");
        QVERIFY(probe);
        // Members resolve by name without case and by argument count: two arguments give 2+3 = 5,
        // three give 2+3+4 = 9.
        QCOMPARE(Components::value(probe.get(), "ADD", {2, 3}).toInt(), 5);
        QCOMPARE(Components::value(probe.get(), "add", {2, 3, 4}).toInt(), 9);
        // Text arguments convert to the member's type.
        QCOMPARE(Components::value(probe.get(), "Add", {"2", "40"}).toInt(), 42);
    }

    void callFailuresAreReportedNotThrown()
    {
        auto probe = Components::create("TWTest.clsProbe");
        // Each case pairs a member and its arguments with the error number the call must report in
        // its result rather than raise.
        struct Case { const char* member; QVariantList args; int error; };
        const Case cases[] = {
            {"noSuchMember", {}, ErrNoMember},
            {"add", {1}, ErrWrongArgCount},
            {"add", {"x", 1}, ErrTypeMismatch},
            {"deleteLater", {}, ErrNoMember}, // QObject's own members are not component members
        };
        for (const Case& c : cases) {
            const CallResult r = Components::call(probe.get(), c.member, c.args);
            QVERIFY2(!r.ok, c.member);
            QCOMPARE(r.errorNumber, c.error);
        }
        // A null object still yields a result, carrying ErrNoObject.
        const CallResult none = Components::call(nullptr, "add", {1, 2});
        QCOMPARE(none.errorNumber, int(ErrNoObject));
    }

    void memberRaisedErrorReachesCaller()
    {
        auto probe = Components::create("TWTest.clsProbe");
        // A member that raises its own error passes back both the number it chose and its
        // description through the result.
        CallResult r = Components::call(probe.get(), "failWith", {5});
        QVERIFY(!r.ok);
        QCOMPARE(r.errorNumber, 5);
        QCOMPARE(r.description, QString("probe failed"));
        // The error does not stick to the next call.
        r = Components::call(probe.get(), "echo", {"x"});
        QVERIFY(r.ok);
    }

    void byReferenceArgumentsWriteBack()
    {
        auto probe = Components::create("TWTest.clsProbe");
        // The first argument is passed by reference: the member returns true, and the result's
        // args hold the rewritten value, here the path with its TWDLL folder removed.
        const CallResult r = Components::call(probe.get(), "shortenPath", {"/opt/tw/TWDLL/help/1.htm"});
        QVERIFY(r.ok);
        QCOMPARE(r.value.toBool(), true);
        QCOMPARE(r.args.value(0).toString(), QString("/opt/tw/help/1.htm"));
    }

    void libraryStateIsSharedAndLibraryKnowsItsFolder()
    {
        // Two instances from one library share one counter: if a's bump returns n, b's returns
        // n+1, and c, made after a is destroyed while b is still alive, continues at n+2.
        auto a = Components::create("TWTest.clsProbe");
        auto b = Components::create("TWTest.clsProbe");
        const int first = Components::value(a.get(), "bump").toInt();
        QCOMPARE(Components::value(b.get(), "bump").toInt(), first + 1);
        a.reset();
        auto c = Components::create("TWTest.clsProbe");
        QCOMPARE(Components::value(c.get(), "bump").toInt(), first + 2);
        // The library reports the folder it was loaded from, which is the component path set in
        // init.
        QCOMPARE(Components::value(c.get(), "libraryFolder").toString(), QString(TW_TEST_COMPONENT_DIR));
    }

    void versionClassAgreesWithLibraryMetadata()
    {
        auto v = Components::create("TWTest.clsDLLVersion");
        QVERIFY(v);
        QCOMPARE(Components::value(v.get(), "dllVBVersion").toString(), QString("6.0"));
        QCOMPARE(Components::value(v.get(), "dllAlive").toBool(), true);
        const QJsonObject meta = Components::libraryMetaData("TWTest");
        // Each field of the version class must equal the matching metadata field, and the
        // metadata's text form is checked on its own.
        QCOMPARE(Components::value(v.get(), "dllMajor").toInt(), meta.value("major").toInt());
        QCOMPARE(Components::value(v.get(), "dllMinor").toInt(), meta.value("minor").toInt());
        QCOMPARE(Components::value(v.get(), "dllRevision").toInt(), meta.value("revision").toInt());
        QCOMPARE(meta.value("versionText").toString(), QString("3.07.0011"));
    }
};

TW_TEST_MAIN(TestComponents)
#include "test_components.moc"
