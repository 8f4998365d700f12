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

BuilderBase::BuilderBase(QObject* parent) : QObject(parent) {}
BuilderBase::~BuilderBase() = default;

void BuilderBase::openBuilder()
{
    runBuilderDialog(createDialog());
}

void BuilderBase::setAllText(const QString& funcAllText) { g_state.allText = funcAllText; }
void BuilderBase::setSelectedText(const QString& funcSelText) { g_state.selectedText = funcSelText; }
void BuilderBase::setAppPath(const QString& funcSeTPath) { g_state.appPath = funcSeTPath; }
int BuilderBase::getReturnType() const { return g_state.returnType; }
QString BuilderBase::getReturnText() const { return g_state.returnText; }

void runBuilderDialog(std::unique_ptr<BuilderDialog> dialog)
{
    if (dialog)
        dialog->run();
}

} // namespace tw
