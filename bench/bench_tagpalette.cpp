// The Tags tab inside the started program: its load with the first fill
// (its share of an empty start), choosing the shipped tag with the most
// attributes until its rows are laid out (goal: under 50 ms), a generated
// tag of 500 to 2,000 attributes (linear), and the edit-tag fill of a tag
// with 5,000 attributes (linear).
#include "bench/support/ShellBench.h"
#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "editor/TagCommands.h"
#include "model/ProgramFacts.h"
#include "model/TagDatabase.h"
#include "tools/TagPalette.h"

#include <QComboBox>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

// A program folder whose tag database holds one tag "gen" of n attributes.
class GeneratedFolder {
public:
    explicit GeneratedFolder(int n)
    {
        const QString name = QStringLiteral("bench-generated");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(m_dir.path() + QStringLiteral("/tarnsrc.db"));
            db.open();
            QSqlQuery q(db);
            q.exec(QStringLiteral("CREATE TABLE tblHTMLTags(TagName TEXT COLLATE NOCASE, Description TEXT, "
                                  "\"Closing tag\" TEXT)"));
            q.exec(QStringLiteral("CREATE TABLE tblAttributes(HTMLTag TEXT COLLATE NOCASE, Attribute TEXT COLLATE "
                                  "NOCASE, Equals TEXT, TypeCode REAL, Description TEXT, TypeValue TEXT, "
                                  "\"default\" INTEGER)"));
            q.exec(QStringLiteral("CREATE TABLE tblColors(Name TEXT COLLATE NOCASE, Code TEXT)"));
            q.exec(QStringLiteral("CREATE TABLE tblCharacters(Code INTEGER, HTMLCode TEXT, Description TEXT)"));
            q.exec(QStringLiteral("INSERT INTO tblHTMLTags VALUES ('gen', 'generated', '/gen')"));
            q.exec(QStringLiteral("INSERT INTO tblColors VALUES ('black', '000000')"));
            db.transaction();
            q.prepare(QStringLiteral("INSERT INTO tblAttributes VALUES ('gen', ?, '=\"', ?, 'd', ?, 0)"));
            // A mix of the three row kinds.
            const int codes[] = {1, 15, 2};
            for (int i = 0; i < n; ++i) {
                q.addBindValue(QStringLiteral("a%1").arg(i, 5, 10, QLatin1Char('0')));
                q.addBindValue(codes[i % 3]);
                q.addBindValue(QStringLiteral("x|y|z"));
                q.exec();
            }
            db.commit();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    QString path() const { return m_dir.path() + QLatin1Char('/'); }

private:
    QTemporaryDir m_dir;
};

// A palette made on another program folder; the run's own facts are kept.
std::unique_ptr<tw::TagPalette> paletteOn(const QString& folder)
{
    const tw::ProgramFacts kept = tw::programFacts();
    tw::ProgramFacts facts = kept;
    facts.appPath = folder;
    tw::setProgramFacts(facts);
    auto p = std::make_unique<tw::TagPalette>();
    tw::setProgramFacts(kept);
    p->resize(300, 500);
    p->show();
    return p;
}

void choose(tw::TagPalette& p, const QString& item)
{
    p.cmbotags->setCurrentIndex(p.cmbotags->findText(item, Qt::MatchFixedString));
    p.goFill();
    QCoreApplication::processEvents();
}

// The tab's load and its first fill (BODY), as at start.
void BM_LoadAndFirstFill(benchmark::State& state)
{
    for (auto _ : state) {
        tw::TagPalette p;
        p.goFill();
        benchmark::DoNotOptimize(p.attrs());
    }
}

void BM_ChooseTagWithMostAttributes(benchmark::State& state)
{
    tw::TagDatabase db;
    db.open(tw::programFacts().appPath + QStringLiteral("tarnsrc.db"));
    QString widest;
    size_t most = 0;
    for (const tw::TagRecord& t : db.tags()) {
        const size_t n = db.attributes(t.tagName).size();
        if (n > most) {
            most = n;
            widest = t.tagName;
        }
    }
    auto p = paletteOn(tw::programFacts().appPath);
    const QString item = QLatin1Char('<') + widest + QLatin1Char('>');
    for (auto _ : state)
        choose(*p, item);
    state.SetLabel(QStringLiteral("%1, %2 attributes").arg(item).arg(most).toStdString());
}

void BM_ChooseGeneratedTag(benchmark::State& state)
{
    const GeneratedFolder folder(int(state.range(0)));
    auto p = paletteOn(folder.path());
    for (auto _ : state)
        choose(*p, QStringLiteral("<gen>"));
    state.SetComplexityN(state.range(0));
}

// EDITTAG on a tag of n attributes, each with a row, plus n without one.
void BM_EditTagFill(benchmark::State& state)
{
    const int n = int(state.range(0));
    const GeneratedFolder folder(n);
    auto p = paletteOn(folder.path());
    QString tag = QStringLiteral("<gen");
    for (int i = 0; i < n; ++i)
        tag += QStringLiteral(" a%1=\"v %2\" b%1=w").arg(i, 5, 10, QLatin1Char('0')).arg(i);
    tag += QLatin1Char('>');
    tw::DocumentWindow* w = tw::newDocumentWindow();
    w->txtTextNew->setTextClearingUndo(tag);
    w->setSel(2, 0, 2, 0);
    tw::goEditTag();
    for (auto _ : state) {
        tw::setEditTagMode(true);
        p->goFill();
    }
    state.SetComplexityN(n);
    w->close();
}

} // namespace

BENCHMARK(BM_LoadAndFirstFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooseTagWithMostAttributes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooseGeneratedTag)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_EditTagFill)->Arg(1250)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();

int main(int argc, char** argv)
{
    return tw::bench::runWithShell(argc, argv);
}
