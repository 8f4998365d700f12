#pragma once
// The dialog of the two builders that hand back the whole document (style and
// template): the selection, shown for reference, and the whole text to edit.
// "To &Doc" hands the text back as the box holds it: byte for byte while
// unedited, with the caller's line endings once edited.
#include "components/common/BuilderDialog.h"

class QLineEdit;

namespace tw {

class MultiLineEdit;

class WholeTextDialog : public BuilderDialog {
    Q_OBJECT
public:
    // `helpFile` empty: the help page `helpPage` under the program folder;
    // else that page, named by its whole path.
    WholeTextDialog(const QString& formName, const QString& caption, const QString& headerLine, int helpPage,
                    const QString& helpFile = QString());

    // The text "To &Doc" hands back.
    QString goCreateReturn() const;

private:
    QLineEdit* txtSel = nullptr;
    MultiLineEdit* txtALL = nullptr;
};

} // namespace tw
