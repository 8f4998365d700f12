/*
 * Builds the dialog for the two builders that edit the whole document: a one-line box shows the
 * selection and a multi-line box holds the whole text, and both are filled from the builder state
 * once the buttons exist. Help opens the numbered page, or the given file when one is named.
 * Preview shows the box's current text. To Doc finishes with goCreateReturn, which reads the
 * multi-line box, so the box's line-ending handling decides what comes back.
 */
#include "components/common/WholeTextDialog.h"

#include "components/common/BuilderBase.h"
#include "components/common/BuilderCalls.h"
#include "components/common/ComponentLibraryBase.h"
#include "components/common/MultiLineEdit.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

namespace tw {

WholeTextDialog::WholeTextDialog(const QString& formName, const QString& caption, const QString& headerLine,
                                 int helpPage, const QString& helpFile)
    : BuilderDialog(formName, caption, helpPage)
{
    setDesignSize(9000, 6600);
    setCentredOnScreen(true);
    // The base dialog's header label is renamed Label1 and given this builder's header line; when
    // there is no such label, the line is not shown.
    if (auto* header = findChild<QLabel*>(QStringLiteral("lblHeader"))) {
        header->setObjectName(QStringLiteral("Label1"));
        header->setText(headerLine);
    }

    auto* layout = new QVBoxLayout(body());
    auto* lblSelected = new QLabel(QStringLiteral("Selected"), body());
    lblSelected->setObjectName(QStringLiteral("lblSelected"));
    txtSel = new QLineEdit(body());
    txtSel->setObjectName(QStringLiteral("txtSel"));
    // Lifts the line edit's default length cap, so a long selection is shown whole.
    txtSel->setMaxLength(std::numeric_limits<int>::max());
    lblSelected->setBuddy(txtSel);
    auto* lblAll = new QLabel(QStringLiteral("All Text"), body());
    lblAll->setObjectName(QStringLiteral("lblAll"));
    txtALL = new MultiLineEdit(body());
    txtALL->setObjectName(QStringLiteral("txtALL"));
    txtALL->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtALL->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lblAll->setBuddy(txtALL);
    // The caret opens in the text that comes back, not in the selection, whose edits are ignored.
    setFirstField(txtALL);
    auto* line = new QFrame(body());
    line->setObjectName(QStringLiteral("frmBottomButtons"));
    line->setFrameShape(QFrame::HLine);
    // Integer division: the rule is 5 pixels high.
    line->setFixedHeight(75 / 15);
    layout->addWidget(lblSelected);
    layout->addWidget(txtSel);
    layout->addWidget(lblAll);
    // A stretch of 1 gives the whole-text box all spare height, while the other rows keep their
    // natural size.
    layout->addWidget(txtALL, 1);
    layout->addWidget(line);

    if (helpFile.isEmpty()) {
        addHelpButton();
    } else {
        connect(addLeftButton(QStringLiteral("cmdHelp"), QStringLiteral("&Help")), &QPushButton::clicked, this,
                [this, helpFile] { builder::showHelpFile(helpFile, this); });
    }
    connect(addLeftButton(QStringLiteral("cmdPreview"), QStringLiteral("&Preview")), &QPushButton::clicked, this,
            [this] { builder::showPreview(txtALL->text(), ComponentLibraryBase::libraryFolder(), this); });
    connect(addRightButton(QStringLiteral("cmdToDoc"), QStringLiteral("To &Doc")), &QPushButton::clicked, this,
            [this] { finish(ReturnAllText, goCreateReturn()); });
    addCancelButton(QStringLiteral("cmdClose"));

    // Setting the text on the multi-line box records both the text and its line ending, so an
    // unedited To Doc hands back the same text.
    txtALL->setText(builderState().allText);
    txtSel->setText(builderState().selectedText);
}

QString WholeTextDialog::goCreateReturn() const
{
    return txtALL->text();
}

} // namespace tw
