// Every member a component client calls exists, with that many arguments, on
// the real library and on the test double that stands in for it, so a
// misspelt member fails here rather than on a user's click.
#include "tests/support/ComponentFolder.h"
#include "tests/support/TestEnv.h"

#include "components/common/BuilderClient.h"
#include "components/common/ColourPickerClient.h"
#include "components/common/ComDlgClient.h"
#include "components/common/HelpClient.h"
#include "components/common/ImportClient.h"
#include "components/common/PreviewClient.h"
#include "platform/Components.h"

using namespace tw;

Q_DECLARE_METATYPE(tw::client::Contract)

namespace {
// The members of the contract that the component's objects lack, as "name/count".
QStringList unresolved(const client::Contract& contract)
{
    QString error;
    const auto object = Components::create(contract.progId, &error);
    if (!object)
        return {contract.progId + QStringLiteral(": ") + error};
    QStringList missing;
    for (const client::Member& m : contract.members)
        if (!Components::hasMember(object.get(), QString::fromLatin1(m.name), m.argCount))
            missing << QStringLiteral("%1/%2").arg(QLatin1String(m.name)).arg(m.argCount);
    return missing;
}
} // namespace

class TestClientContracts : public QObject {
    Q_OBJECT
    test::TestEnv env;

private slots:
    void realLibraries_data()
    {
        QTest::addColumn<client::Contract>("contract");
        QTest::newRow("common dialog") << comdlg::contract();
        QTest::newRow("help") << help::contract();
        QTest::newRow("preview") << preview::contract();
        QTest::newRow("import") << import::contract();
        QTest::newRow("stored-URL manager") << builderclient::urlManagerContract();
        QTest::newRow("table builder") << builderclient::contract("TWBTable.clsBuilder");
        QTest::newRow("URL builder") << builderclient::contract("TWBURL.clsBuilder");
        QTest::newRow("image builder") << builderclient::imageContract("TWBIMAGE.clsBuilder");
        QTest::newRow("anchor chooser") << builderclient::anchorChooserContract();
        for (const char* library : {"TWMarquee", "TWBHR", "TWBDoc", "TWSound", "TWStyle"})
            QTest::newRow(library) << builderclient::contract(QString::fromLatin1(library) + ".clsBuilder");
        QTest::newRow("link builder") << builderclient::linkContract("TWBLINK.clsBuilder");
        QTest::newRow("form builder") << builderclient::contract("TWBForm.clsBuilder");
        QTest::newRow("frame builder") << builderclient::contract("TWBFrame.clsBuilder");
        QTest::newRow("home page wizard") << builderclient::contract("TWBHome.clsBuilder");
    }
    void realLibraries()
    {
        QFETCH(client::Contract, contract);
        QCOMPARE(unresolved(contract), QStringList());
    }

    void testDoubles_data()
    {
        QTest::addColumn<client::Contract>("contract");
        QTest::newRow("common dialog") << comdlg::builderContract();
        QTest::newRow("help") << help::builderContract();
        QTest::newRow("preview") << preview::contract();
        QTest::newRow("builder") << builderclient::contract("TWRecBuilder.clsBuilder");
        QTest::newRow("link builder") << builderclient::linkContract("TWBLINK.clsBuilder");
        QTest::newRow("image builder") << builderclient::imageContract("TWBIMAGE.clsBuilder");
        QTest::newRow("anchor chooser") << builderclient::anchorChooserContract();
        // No colour picker library yet: its double stands for it.
        QTest::newRow("colour picker") << colourpicker::contract();
        QTest::newRow("stored-URL manager") << builderclient::urlManagerContract();
    }
    void testDoubles()
    {
        QFETCH(client::Contract, contract);
        test::ComponentFolder folder;
        folder.addDouble("TWcomdlg").addDouble("TWhelp").addDouble("TWprevw").addDouble("TWRecBuilder");
        folder.addDouble("TWBLINK").addDouble("TWBIMAGE").addDouble("TWANCHOR").addDouble("TWColour");
        folder.addDouble("TWURLMAN").use();
        QCOMPARE(unresolved(contract), QStringList());
    }

    // The check itself: a wrong name or argument count is caught.
    void misspeltMemberIsCaught()
    {
        const client::Contract wrong{comdlg::kProgId, {{"fileOpn", 6}, {"FileOpen", 4}, {"fileopen", 6}}};
        QCOMPARE(unresolved(wrong), QStringList({"fileOpn/6", "FileOpen/4"}));
    }
};

TW_TEST_MAIN(TestClientContracts)
#include "test_clientcontracts.moc"
