// The snippet windows on a group of 10,000 snippets: the Custom tab's
// refresh, the snippet editor's reload of its item lists, and one move in
// the editor (a transaction that writes the two rows that change).
#include "bench/support/ProgramSetting.h"
#include "model/SnippetDatabase.h"
#include "platform/AppPaths.h"
#include "platform/DialogSeam.h"
#include "tools/FloatCustom.h"
#include "tools/ModifyCustomDialog.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Number of snippets put into the test group; the list checks after each timed loop compare
// against it.
constexpr int kItems = 10000;
// Row id of the inserted group, set by makeFile before any benchmark runs and passed to GoAttribs.
qint64 g_group = 0;

// The shipped file plus a first group (by name) of kItems snippets.
bool makeFile(const QString& path)
{
    // QFile::copy does not overwrite an existing file, so an earlier copy is removed first.
    QFile::remove(path);
    if (!QFile::copy(QStringLiteral(TW_PROGRAM_DIR "Custom.db"), path))
        return false;
    // The copy can carry over the shipped file's permissions; owner read and write lets the
    // benchmarks change it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    bool ok = false;
    {
        // A named connection, so it is kept apart from the program's default one and can be
        // removed at the end.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(QStringLiteral("INSERT INTO tblCustomType (Custom_Type) VALUES ('AAA Big')"));
            // Read right after its own insert, before the snippet inserts change the last id.
            g_group = q.lastInsertId().toLongLong();
            db.transaction();
            q.prepare(QStringLiteral(
                "INSERT INTO tblCustom (Custom_Type, Custom_Desc, Custom_Begin, Custom_End) VALUES (?, ?, ?, ?)"));
            // Stops at the first failed insert, leaving ok false.
            for (int i = 0; ok && i < kItems; ++i) {
                q.bindValue(0, g_group);
                q.bindValue(1, QStringLiteral("Snippet number %1").arg(i));
                q.bindValue(2, QStringLiteral("<div class=\"item%1\">\n  <p>").arg(i));
                q.bindValue(3, QStringLiteral("</p>\n</div>"));
                ok = q.exec();
            }
            q.finish();
            // Commit runs even after a failed insert, and the result is true only if both the
            // inserts and the commit succeeded.
            ok = db.commit() && ok;
            db.close();
        }
    }
    // Called after the block closes, so no QSqlDatabase or QSqlQuery still uses the connection.
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return ok;
}

void BM_CustomRefresh(benchmark::State& state)
{
    tw::FloatCustom tab;
    for (auto _ : state) {
        int position = 0;
        tab.CustomRefresh(position);
    }
    if (tab.lstCustom->count() != kItems)
        state.SkipWithError("the big group was not listed");
}
BENCHMARK(BM_CustomRefresh)->Unit(benchmark::kMillisecond);

void BM_GoAttribs(benchmark::State& state)
{
    tw::ModifyCustomDialog editor;
    for (auto _ : state)
        editor.GoAttribs(g_group);
    if (editor.lstCustom->count() != kItems)
        state.SkipWithError("the big group was not listed");
}
BENCHMARK(BM_GoAttribs)->Unit(benchmark::kMillisecond);

// Alternately up and down, so the list ends as it began.
void BM_MoveInBigGroup(benchmark::State& state)
{
    tw::ModifyCustomDialog editor;
    // Starts at row 5000, so a move up and then a move down both stay inside the list.
    editor.lstCustom->setCurrentRow(kItems / 2);
    int step = -1;
    for (auto _ : state) {
        editor.moveItem(step);
        // Flips between -1 and +1.
        step = -step;
    }
    // Any event recorded by the dialog seam during the run is taken as a failed move.
    if (!tw::DialogSeam::events().isEmpty())
        state.SkipWithError("a move failed");
}
BENCHMARK(BM_MoveInBigGroup)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    tw::bench::ProgramSetting setting(argc, argv);
    // The file must exist before any window is built.
    if (!makeFile(tw::AppPaths::userDataPath() + QStringLiteral("Custom.db"))) {
        std::fprintf(stderr, "cannot make the snippet file\n");
        return 1;
    }
    const int result = tw::bench::runBenchmarks(argc, argv);
    tw::DialogSeam::stopScript();
    return result;
}
