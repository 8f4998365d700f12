// The colour picker: one use from creating the component until its dialog
// shows, with the named-colour list and the palette picture, and one
// refresh of the editing panel with its name lookup.
#include "bench/support/ProgramSetting.h"
#include "components/common/ColourPanel.h"
#include "components/common/ColourPickerClient.h"
#include "model/TagDatabase.h"
#include "platform/AppPaths.h"
#include "platform/Components.h"
#include "platform/DialogSeam.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace tw;

// Times two uses of the colour picker: opening its dialog from a freshly created component, and
// one refresh of the editing panel against the program's named colours. The dialog is answered
// through the dialog seam, so no run waits for a user.
const QString kProgram = QStringLiteral(TW_PROGRAM_DIR);

void openPicker(benchmark::State& state)
{
    // Each iteration creates a new component, so creation is part of the measured time.
    for (auto _ : state) {
        auto picker = Components::create(colourpicker::kProgId);
        if (!picker) {
            state.SkipWithError("no colour picker");
            break;
        }
        colourpicker::setAppPath(picker.get(), kProgram);
        colourpicker::setStartColour(picker.get(), 0x336699);
        // Registered before open, which shows the dialog; processing events first lets it draw
        // before Command1 is clicked and the dialog rejected.
        DialogSeam::answerDialog([](QDialog* d) {
            d->show();
            QApplication::processEvents();
            d->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
            return int(QDialog::Rejected);
        });
        colourpicker::open(picker.get());
    }
}
BENCHMARK(openPicker)->Unit(benchmark::kMillisecond);

void refreshColour(benchmark::State& state)
{
    ColourPanel panel;
    TagDatabase db;
    db.open(kProgram + QStringLiteral("tarnsrc.db"));
    std::vector<ColourPanel::NamedColour> named;
    for (const ColorRecord& r : db.colors())
        named.push_back({r.name, r.code});
    panel.setNamedColours(named);
    // These make 0xF0F8FF; every iteration looks up this same colour.
    panel.setComponents(0xF0, 0xF8, 0xFF); // a named colour
    for (auto _ : state)
        panel.refreshColour();
}
BENCHMARK(refreshColour)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    tw::bench::ProgramSetting setting(argc, argv);
    return tw::bench::runBenchmarks(argc, argv);
}
