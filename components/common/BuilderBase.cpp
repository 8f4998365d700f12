/*
 * Holds the state that passes between a host and a builder library in one BuilderState. The
 * setters store the document text, selection and program path before openBuilder. The dialog reads
 * them through builderState. The getters afterwards return the return type and text held in the
 * same state.
 */
#include "components/common/BuilderBase.h"

#include "components/common/BuilderDialog.h"

namespace tw {

namespace {
// One per library: this file is linked into each builder library separately.
BuilderState g_state;
} // namespace

BuilderState& builderState()
{
    return g_state;
}

BuilderCore::BuilderCore(QObject* parent) : QObject(parent) {}
BuilderCore::~BuilderCore() = default;

void BuilderCore::openBuilder()
{
    // The dialog belongs to the unique_ptr and is destroyed when runBuilderDialog returns.
    runBuilderDialog(createDialog());
}

void BuilderCore::setAllText(const QString& funcAllText) { g_state.allText = funcAllText; }
void BuilderCore::setSelectedText(const QString& funcSelText) { g_state.selectedText = funcSelText; }
int BuilderCore::getReturnType() const { return g_state.returnType; }
QString BuilderCore::getReturnText() const { return g_state.returnText; }
void BuilderBase::setAppPath(const QString& funcSeTPath) { g_state.appPath = funcSeTPath; }

// A null dialog is ignored, so nothing runs and the returned state stays as it was.
void runBuilderDialog(std::unique_ptr<BuilderDialog> dialog)
{
    if (dialog)
        dialog->run();
}

} // namespace tw
