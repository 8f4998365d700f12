#include "shell/InstanceCommands.h"

#include "components/common/ComDlgClient.h"
#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "platform/DialogSeam.h"
#include "platform/PrintFailure.h"
#include "shell/CommandDispatcher.h"
#include "shell/MainWindow.h"
#include "shell/Startup.h"
#include "shell/TipAbout.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <utility>

namespace tw {

namespace {

// Print dialog flags: no page numbers, collate, print to file disabled.
constexpr int kPrintFlags = 0x80018;
constexpr int kMaxCopies = 100;
constexpr int kBeyondEnd = 999999999;

qlonglong mainWindowHandle()
{
    Shell* shell = Shell::instance();
    MainWindow* window = shell ? shell->mainWindow() : nullptr;
    return window ? qlonglong(window->winId()) : 0;
}

QObject* shellComDialog()
{
    Shell* shell = Shell::instance();
    return shell ? shell->comDialog() : nullptr;
}
} // namespace

void docUndo()
{
    SourceView* editor = activeEditor();
    if (!editor || !editor->canUndo())
        return;
    editor->undo();
    editor->setFocus();
}

void docRedo()
{
    SourceView* editor = activeEditor();
    if (!editor || !editor->canRedo())
        return;
    editor->redo();
    editor->setFocus();
}

void selectAll()
{
    if (SourceView* editor = activeEditor())
        editor->setSel(0, 0, kBeyondEnd, kBeyondEnd);
}

namespace {

PrintJobHook& printJobHook()
{
    static PrintJobHook hook;
    return hook;
}

// Lays the text out on the printer's pages. False when the printer does not
// start the job.
bool paintPlainText(QPrinter& printer, const QString& text)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    QTextDocument document;
    document.documentLayout()->setPaintDevice(&printer);
    document.setPlainText(text);
    const QSizeF page = printer.pageRect(QPrinter::DevicePixel).size();
    document.setPageSize(page);
    for (int i = 0; i < document.pageCount(); ++i) {
        if (i > 0)
            printer.newPage();
        const QRectF area(QPointF(0, i * page.height()), page);
        painter.save();
        painter.translate(0, -area.top());
        document.drawContents(&painter, area);
        painter.restore();
    }
    return painter.end();
}

} // namespace

bool printText(const QString& text, int copies, const PrintTarget& target)
{
    // Plain text with its own line breaks; the layout only needs one kind.
    QString jobText = QStringLiteral("\n") + text;
    jobText.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    jobText.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (int copy = 0; copy < copies; ++copy) {
        QPrinter printer;
        if (!target.fileName.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(target.fileName);
        } else {
            // An empty or unknown name leaves Qt's printer without one.
            printer.setPrinterName(target.printerName);
        }
        if (const PrintJobHook& hook = printJobHook())
            hook(printer, jobText);
        QString problem = printerProblem(printer);
        if (problem.isEmpty() && !paintPlainText(printer, jobText))
            problem = refusedJob(printer);
        if (!problem.isEmpty()) {
            reportPrintFailure(problem);
            return false;
        }
    }
    return true;
}

void setPrintJobHook(PrintJobHook hook)
{
    printJobHook() = std::move(hook);
}

void printDocument(QObject* comDialog)
{
    if (openDocCount() == 0) {
        DialogSeam::message(QStringLiteral("You have no open documents!"), MsgButtons::Ok);
        return;
    }
    if (!comDialog)
        return;
    const auto chosen = comdlg::displayPrint(comDialog, mainWindowHandle(), kPrintFlags);
    if (!chosen)
        return;
    const int copies = chosen->copies;
    if (copies > kMaxCopies) {
        DialogSeam::message(QStringLiteral("Too Many Pages !"), MsgButtons::Ok);
        return;
    }
    QString text;
    if (!chosen->all) {
        text = getSelText();
        if (text.isEmpty()) {
            DialogSeam::message(QStringLiteral("You have not selected any text!"), MsgButtons::Ok, MsgIcon::Warning);
            return;
        }
    } else {
        SourceView* editor = activeEditor();
        if (!editor)
            return;
        text = editor->text();
    }
    printText(text, copies,
              {chosen->printerName, chosen->fileName});
}

void printerSetup(QObject* comDialog)
{
    if (comDialog)
        comdlg::printSetup(comDialog, mainWindowHandle());
}

void installInstanceCommands(CommandDispatcher& dispatcher)
{
    dispatcher.setBody(Cmd::Undo, [](const QString&) { docUndo(); });
    dispatcher.setBody(Cmd::Redo, [](const QString&) { docRedo(); });
    dispatcher.setBody(Cmd::SelectAll, [](const QString&) { selectAll(); });
    dispatcher.setBody(Cmd::Print, [](const QString&) { printDocument(shellComDialog()); });
    dispatcher.setBody(Cmd::PrinterSetup, [](const QString&) { printerSetup(shellComDialog()); });
    dispatcher.setBody(Cmd::About, [](const QString&) { showAboutBox(); });
    dispatcher.setBody(Cmd::Tips, [](const QString&) { showTipOfTheDay(); });
}

} // namespace tw
