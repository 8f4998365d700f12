#pragma once
// What the tests of one builder library share: the test environment, a
// component folder with the builder's library and the recording library
// standing in for the services it calls, the recording read back and
// scripted, and the builder opened as the host opens it.
//
//   class TestXBuilder : public QObject, private test::BuilderFixture {
//       TestXBuilder() : test::BuilderFixture("TWBX", "<p>doc</p>", "sel") {}
//       void init() { startCase(); }
//       ... const Result r = open([](QDialog* d) { ...; return int(QDialog::Accepted); });
#include "tests/support/BuilderDrive.h"
#include "tests/support/ComponentFolder.h"
#include "tests/support/DialogControls.h"
#include "tests/support/TestEnv.h"

#include "platform/Busy.h"

#include <QList>
#include <QStringList>

namespace tw::test {

class BuilderFixture {
public:
    struct Result {
        int code = -1;
        QString text;
    };

protected:
    // `library` holds the builder; `allText` and `selectedText` are what each
    // opening hands over.
    explicit BuilderFixture(const QString& library, const QString& allText = QString(),
                            const QString& selectedText = QString())
        : library(library), drive{library + QStringLiteral(".clsBuilder")}, allText(allText),
          selectedText(selectedText)
    {
    }

    // A fresh folder: the builder's library, the program's `real` libraries,
    // the recording library under each name in `doubles` and under its own.
    // The recording starts empty.
    void useComponents(const QStringList& doubles = {}, const QStringList& real = {})
    {
        folder = std::make_unique<ComponentFolder>();
        folder->add(library);
        for (const QString& lib : real)
            folder->add(lib);
        for (const QString& lib : doubles)
            folder->addDouble(lib);
        folder->addDouble(QStringLiteral("TWRecBuilder")).use();
        Components::call(recorder().get(), "resetRecording");
    }
    // For a test that goes through several builders: a fresh folder with the
    // library of progId and the recording library; openings create progId.
    void useBuilder(const QString& progId)
    {
        folder = std::make_unique<ComponentFolder>();
        folder->add(progId.section(QLatin1Char('.'), 0, 0));
        folder->addDouble(QStringLiteral("TWRecBuilder")).use();
        drive.progId = progId;
    }
    // Where every case starts: no service but the recording, no seam events
    // left from the last case, the normal pointer.
    void startCase()
    {
        useComponents();
        DialogSeam::clearEvents();
        Busy::clear();
    }

    std::unique_ptr<QObject> recorder() const { return Components::create(QStringLiteral("TWRecBuilder.clsBuilder")); }
    QStringList recordedLog() const { return Components::value(recorder().get(), "callLog").toStringList(); }
    QString recordedArgument(const char* member) const
    {
        return Components::value(recorder().get(), "lastArgument", {QString::fromLatin1(member)}).toString();
    }
    // What the stand-in builders and pickers answer when opened.
    void script(int code, const QString& text) const
    {
        Components::call(recorder().get(), "scriptReturn", {code, text});
    }
    // The file the stand-in file dialog answers.
    void scriptFileChoice(const QString& path) const
    {
        Components::call(recorder().get(), "scriptFileChoice", {path});
    }

    // One use as the host makes it: the program folder and the texts, then
    // whatever else `host` hands over; `act` works the dialog.
    Result open(const std::function<int(QDialog*)>& act, const std::function<void(QObject*)>& host = {})
    {
        QObject* builder = drive.create(allText, selectedText);
        if (host)
            host(builder);
        const int code = drive.run(act);
        return {code, drive.returnText()};
    }

    // Works a dialog by pressing the buttons in turn, then leaves it as its
    // close box would.
    static std::function<int(QDialog*)> pressing(const QList<const char*>& buttons)
    {
        return [buttons](QDialog* d) {
            for (const char* b : buttons)
                press(d, b);
            return int(QDialog::Rejected);
        };
    }

    // Presses a closing button that asks first when `asks`: answered No, with
    // `afterNo` looking at the dialog left open, then pressed again answered Yes.
    static void pressConfirming(QDialog* d, const char* closer, bool asks, const std::function<void()>& afterNo = {})
    {
        if (asks) {
            DialogSeam::answerMessage(MsgNo);
            press(d, closer);
            if (afterNo)
                afterNo();
            DialogSeam::answerMessage(MsgYes);
        }
        press(d, closer);
    }

    TestEnv env;
    const QString library;
    std::unique_ptr<ComponentFolder> folder;
    BuilderDrive drive;
    QString allText;
    QString selectedText;
};

} // namespace tw::test
