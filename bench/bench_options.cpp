// The options dialog in the started program: opening it with the whole
// colour table (until it has painted), and Apply followed by the options
// command's recolouring with fifty open documents of 1 MB each.
#include "support/ShellBench.h"

#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "model/Options.h"
#include "shell/FileTypes.h"
#include "shell/commands/OptionsCommand.h"
#include "tools/OptionsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>

namespace {

using namespace tw;

void openOptions(benchmark::State& state)
{
    for (auto _ : state) {
        DialogSeam::answerDialog([](QDialog* d) {
            d->show();
            QApplication::processEvents();
            return int(QDialog::Rejected);
        });
        optionsDialog()();
    }
}
BENCHMARK(openOptions)->Unit(benchmark::kMillisecond);

// Apply (the dialog built untimed) and the options command's recolouring
// of every document, alternating the tag colour and the line numbers so
// that each pass changes every document.
void applyWithFiftyDocuments(benchmark::State& state)
{
    const QString page = bench::pathsPage(1'000'000);
    std::vector<DocumentWindow*> docs;
    for (int i = 0; i < 50; ++i) {
        DocumentWindow* w = newDocumentWindow();
        w->txtTextNew->setTextClearingUndo(page);
        w->dirty = false;
        docs.push_back(w);
    }
    QApplication::processEvents();
    const auto shown = optionsDialog();
    bool flip = false;
    optionsDialog() = [&state, &flip] {
        state.PauseTiming();
        OptionsDialog dialog({.defaults = defaultFileTypes, .save = [](QString* e) { return saveFileTypes(e); }});
        dialog.findChild<QCheckBox*>(QStringLiteral("chkShowLineNumbers"))->click();
        auto* tag = dialog.findChild<QComboBox*>(QStringLiteral("ImageCombo1_1"));
        const int item = tag->findText(flip ? QStringLiteral("Navy") : QStringLiteral("Red"));
        tag->setCurrentIndex(item);
        emit tag->activated(item);
        flip = !flip;
        state.ResumeTiming();
        dialog.apply();
    };
    for (auto _ : state)
        goOptions();
    optionsDialog() = shown;
    if (docs.front()->txtTextNew->foregroundColor(2) != optionsStore().options().colourTag)
        state.SkipWithError("the documents were not recoloured");
    for (DocumentWindow* w : docs)
        w->close();
    QApplication::processEvents();
}
BENCHMARK(applyWithFiftyDocuments)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return tw::bench::runWithShell(argc, argv, true);
}
