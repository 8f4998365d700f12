#pragma once
// Shared set-up of the test executables: settings and per-user data in a
// fresh temporary folder, the program folder of the build, the dialog seam
// scripted so that nothing waits for a person.
#include <QApplication>
#include <QTemporaryDir>
// The whole of QtCore comes with QtTest's module header, and moc would read
// it all for every test; it needs none of it.
#ifndef Q_MOC_RUN
#include <QtTest>
#endif

namespace tw::test {

class TestEnv {
public:
    TestEnv();
    ~TestEnv();
    QString root() const { return m_dir.path() + QLatin1Char('/'); }
    // Writes a file under the temporary root and answers its path.
    QString writeFile(const QString& relativePath, const QByteArray& bytes) const;

private:
    QTemporaryDir m_dir;
};

// Writes the bytes to the path, making its folders; a failure ends the test run.
void writeBytes(const QString& path, const QByteArray& bytes);
// The file's bytes, or "<missing>" when it cannot be read.
QByteArray bytesOf(const QString& path);
// Leaves a local socket's entry at path (bound, then closed); false when
// none can be made there.
bool makeSocketEntry(const QString& path);

} // namespace tw::test

namespace tw::test {
// QTest::qExec without QtTest's crash handler. That handler writes a stack
// trace from the crashing thread and only then lets the signal kill the
// process; a crash in a thread of its own (a print job, say) left the main
// thread free to finish the run and exit with 0, so the crash passed. Without
// it a fault ends the process at once, and the run fails.
int runTests(QObject* testObject, int argc, char** argv);
} // namespace tw::test

// QTEST_MAIN with the application attributes the program itself sets.
#define TW_TEST_MAIN(TestClass)                                    \
    int main(int argc, char** argv)                                \
    {                                                              \
        QApplication app(argc, argv);                              \
        TestClass tc;                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                 \
        return tw::test::runTests(&tc, argc, argv);                \
    }
