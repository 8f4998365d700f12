// Creating components on demand and the common-dialog version check.
#include "tests/support/TestEnv.h"

#include "platform/AppPaths.h"
#include "platform/Busy.h"
#include "platform/Components.h"
#include "components/common/ComDlgClient.h"
#include "shell/ComponentCreation.h"

using namespace tw;

namespace {
// Stands in for a common-dialog object of any version.
class FakeComDlg : public QObject {
    Q_OBJECT
public:
    // Holds major, minor and revision in that order; no library is loaded, so any version triple
    // can be fed to the check.
    FakeComDlg(int major, int minor, int revision) : m_v{major, minor, revision} {}
    // Q_INVOKABLE registers the getters with Qt's meta-object system, so code holding only a
    // QObject pointer can call them by name.
    Q_INVOKABLE int dllMajor() const { return m_v[0]; }
    Q_INVOKABLE int dllMinor() const { return m_v[1]; }
    Q_INVOKABLE int dllRevision() const { return m_v[2]; }
private:
    int m_v[3];
};
} // namespace

class TestComponentCreation : public QObject {
    Q_OBJECT
    test::TestEnv env;

private slots:
    // Runs after every test function; failedCreationLeavesTheBusyPointerOnlyWhenAsked ends with
    // the busy state set, and clearing it here keeps that from leaking into later tests.
    void cleanup() { Busy::clear(); }

    // An empty expected message means the version is accepted; otherwise the message names one
    // failing field and its value, followed by the shared tail.
    void versionCheck_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("revision");
        QTest::addColumn<QString>("message");
        const QString tail = " Incompatable!\r\n\r\nTarnwick May Not Work!";
        QTest::newRow("1.5.21 passes") << 1 << 5 << 21 << QString();
        QTest::newRow("1.5.20 passes") << 1 << 5 << 20 << QString();
        // One revision below the passing 1.5.20 row is enough to fail, so the revision has its own
        // floor.
        QTest::newRow("1.5.19") << 1 << 5 << 19 << "Common Dialogue Revison Version 19" + tail;
        QTest::newRow("0.9.30") << 0 << 9 << 30 << "Common Dialogue Major Version 0" + tail;
        // Compared field by field, not as a whole version.
        QTest::newRow("2.0.0") << 2 << 0 << 0 << "Common Dialogue Minor Version 0" + tail;
        // A higher minor does not excuse a low revision: 6 is above 5, yet revision 0 still fails.
        QTest::newRow("1.6.0") << 1 << 6 << 0 << "Common Dialogue Revison Version 0" + tail;
    }
    void versionCheck()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, revision);
        QFETCH(QString, message);
        FakeComDlg dlg(major, minor, revision);
        QCOMPARE(commonDialogVersionMessage(&dlg), message);
    }

    void realCommonDialogComponentPasses()
    {
        // KeepBusy matters only on failure; the next check shows that a successful create leaves
        // nothing busy.
        const ComponentPtr comDialog = client::create("TWcomdlg.clsComDlg", client::OnFailure::KeepBusy);
        QVERIFY(comDialog);
        QVERIFY(!Busy::isBusy());
        QCOMPARE(commonDialogVersionMessage(comDialog.get()), QString());
        // The real component reports 1.5.21, one revision above the lowest passing row.
        const comdlg::Version v = comdlg::version(comDialog.get());
        QCOMPARE(v.major.toInt(), 1);
        QCOMPARE(v.minor.toInt(), 5);
        QCOMPARE(v.revision.toInt(), 21);
        QCOMPARE(Components::value(comDialog.get(), "dllVBVersion").toString(), QString("6.0"));
        // No dllAlive on the main class, and the library's own version class answers nothing.
        QCOMPARE(Components::call(comDialog.get(), "dllAlive").errorNumber, int(ErrNoMember));
        const ComponentPtr version = client::create("TWcomdlg.clsDLLVersion");
        QVERIFY(version);
        QCOMPARE(Components::call(version.get(), "dllMajor").errorNumber, int(ErrNoMember));
        // The library metadata gives the same version as text, written 1.05.0021.
        const QJsonObject meta = Components::libraryMetaData("TWcomdlg");
        QCOMPARE(meta.value("versionText").toString(), QString("1.05.0021"));
    }

    void failedCreationLeavesTheBusyPointerOnlyWhenAsked()
    {
        QVERIFY(client::create("TWcomdlg.clsComDlg"));
        QVERIFY(!Busy::isBusy());

        // Without an OnFailure argument, a failed create leaves nothing busy.
        QVERIFY(!client::create("TWMissing.clsBuilder"));
        QVERIFY(!Busy::isBusy());

        // The start-up routine leaves the hourglass until the next pointer change.
        QVERIFY(!client::create("TWMissing.clsBuilder", client::OnFailure::KeepBusy));
        QVERIFY(Busy::isBusy());
    }
};

TW_TEST_MAIN(TestComponentCreation)
#include "test_componentcreation.moc"
