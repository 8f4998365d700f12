#pragma once
// The builder contract every builder library implements: the caller hands
// over the program folder, the document text and the selection, opens the
// builder's modal dialog, then reads a result code and a result text.
//
// The inputs and results are library-wide: every object of one library sees
// the same values, and they last as long as the library stays loaded. This
// code is compiled into each library on its own (hidden symbols), so each
// library keeps its own set.
#include "components/common/BuilderReturnType.h"

#include <QObject>
#include <QString>
#include <memory>

namespace tw {

class BuilderDialog;

struct BuilderState {
    QString appPath;      // program folder, ending in "/"
    QString allText;      // the caller's whole document
    QString selectedText; // the caller's selection
    int returnType = ReturnNothing;
    QString returnText;
};

// This library's builder state.
BuilderState& builderState();

// The contract's members but the program folder's: the template builder has
// no setAppPath, and a call to one must fail as a missing member.
class BuilderCore : public QObject {
    Q_OBJECT
public:
    explicit BuilderCore(QObject* parent = nullptr);
    ~BuilderCore() override;

    // Loads the dialog (its load step sets the result code to ReturnNothing)
    // and shows it modally; returns when it has closed.
    Q_INVOKABLE void openBuilder();
    Q_INVOKABLE void setAllText(const QString& funcAllText);
    Q_INVOKABLE void setSelectedText(const QString& funcSelText);
    Q_INVOKABLE int getReturnType() const;
    Q_INVOKABLE QString getReturnText() const;

protected:
    // A new dialog with its load step done.
    virtual std::unique_ptr<BuilderDialog> createDialog() = 0;
};

// The creatable class `clsBuilder` of a builder library. A library derives
// from it and supplies its dialog; the six members are the contract.
class BuilderBase : public BuilderCore {
    Q_OBJECT
public:
    using BuilderCore::BuilderCore;

    Q_INVOKABLE void setAppPath(const QString& funcSeTPath);
};

// Shows a builder dialog modally (through the dialog seam) and unloads it.
// For variants whose opening member is not openBuilder (the anchor chooser).
void runBuilderDialog(std::unique_ptr<BuilderDialog> dialog);

} // namespace tw
