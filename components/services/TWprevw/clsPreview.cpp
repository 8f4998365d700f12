/*
 * Keeps the preview text and folder in file-scope strings shared by every clsPreview object.
 * setAllText must come before openPreview, which shows both in a modal frmPreview.
 */
#include "clsPreview.h"

#include "frmPreview.h"

#include "platform/DialogSeam.h"

#include <exception>

namespace {
// Library-wide: kept while the library is loaded, shared by every object.
QString previewText;
QString previewFolder;
} // namespace

void clsPreview::openPreview(QString& strPassFolder)
{
    previewFolder = strPassFolder;
    // Any std::exception from building or running the window ends as a message box, and the call
    // still returns normally.
    try {
        frmPreview window(previewText, previewFolder);
        window.loadWindow();
        tw::DialogSeam::exec(&window);
    } catch (const std::exception&) {
        tw::DialogSeam::message(QStringLiteral("Error during Open Preview"));
    }
}

void clsPreview::setAllText(QString& funcAllText)
{
    previewText = funcAllText;
}
