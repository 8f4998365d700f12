#pragma once
// The document builder's dialog: the page title of the caller's document,
// read when it opens and put back into the whole text by "&To Doc".
#include "components/common/BuilderDialog.h"

#include "DocumentTitle.h"

class QLineEdit;
class QTabWidget;

class frmBuilder : public tw::BuilderDialog {
    Q_OBJECT
public:
    frmBuilder();

    // Reads the current title into the box.
    void goSet();
    // Builds the preview text.
    void go();

private:
    void buildControls();
    void toDoc();
    void preview();

    doctitle::TitleSpan m_span;
    QString m_title;    // the title as the document holds it
    QString m_boxShown; // what the box showed for it
    QTabWidget* vsIndexTab1 = nullptr;
    QLineEdit* txtTitle = nullptr;
};
