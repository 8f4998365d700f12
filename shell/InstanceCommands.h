#pragma once
// Whole-document commands (undo, redo, select all, printing, printer set-up)
// and the about and tips commands.
#include <QString>
#include <functional>

class QObject;
class QPrinter;

namespace tw {

class CommandDispatcher;

// Undo or redo one step of the active document when its history allows,
// then focus its editor; otherwise nothing.
void docUndo();
void docRedo();
// Selects the whole text of the active document.
void selectAll();

// The print dialog of the common-dialog component, then the whole text or
// the selection, once per copy.
void printDocument(QObject* comDialog);
// The printer set-up dialog of the common-dialog component.
void printerSetup(QObject* comDialog);
// Where a print job goes: the printer of that name, or a PDF file.
struct PrintTarget {
    QString printerName;
    QString fileName;
};
// Prints the text as plain text on the target, an empty line first, one
// print job per copy. The print-job hook, when set, sees each job's printer
// before printing starts (tests send it to a PDF file) and the job's text. A
// job the printer cannot take is reported and ends the printing; false then.
bool printText(const QString& text, int copies, const PrintTarget& target = {});
// An empty function sets none.
using PrintJobHook = std::function<void(QPrinter& printer, const QString& jobText)>;
void setPrintJobHook(PrintJobHook hook);

// Installs the bodies of undo, redo, select all, print, printer set-up,
// about and tips.
void installInstanceCommands(CommandDispatcher& dispatcher);

} // namespace tw
