#include "frmBuilder.h"

#include "components/common/BuilderBase.h"
#include "components/common/BuilderCalls.h"
#include "components/common/ComponentLibraryBase.h"
#include "platform/Busy.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <limits>

using namespace tw;

namespace {
// This library's work state: what "&Preview" shows.
QString g_previewText;

const QString kCrLf = QStringLiteral("\r\n");
} // namespace

frmBuilder::frmBuilder() : BuilderDialog(QStringLiteral("frmBuilder"), QStringLiteral("Document Builder"), 280)
{
    setBuilderTitle(QStringLiteral("Document Builder"));
    buildControls();
    // Cleared on each opening, so a preview never shows text left by an earlier dialog.
    g_previewText.clear();
    goSet();
    Busy::clear();
}

void frmBuilder::buildControls()
{
    auto* layout = new QVBoxLayout(body());
    vsIndexTab1 = new QTabWidget(body());
    vsIndexTab1->setObjectName(QStringLiteral("vsIndexTab1"));
    auto* titlePage = new QWidget(vsIndexTab1);
    auto* pageLayout = new QVBoxLayout(titlePage);
    auto* frame = new QGroupBox(QStringLiteral("Title"), titlePage);
    auto* frameLayout = new QVBoxLayout(frame);
    txtTitle = new QLineEdit(frame);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));
    txtTitle->setToolTip(QStringLiteral("Page Title"));
    // QLineEdit's default limit of 32767 characters would cut a longer title short.
    txtTitle->setMaxLength(std::numeric_limits<int>::max()); // a long title stays whole
    txtTitle->setMinimumWidth(360);
    frameLayout->addWidget(txtTitle);
    setFirstField(txtTitle);
    pageLayout->addWidget(frame);
    pageLayout->addStretch(1);
    vsIndexTab1->addTab(titlePage, QStringLiteral("Title"));
    // The other two pages have nothing to do: shown greyed, empty.
    vsIndexTab1->addTab(new QWidget(vsIndexTab1), QStringLiteral("Colour Scheme And Background"));
    vsIndexTab1->addTab(new QWidget(vsIndexTab1), QStringLiteral("Meta"));
    // The two empty pages stay as tabs but cannot be chosen.
    vsIndexTab1->setTabEnabled(1, false);
    vsIndexTab1->setTabEnabled(2, false);
    vsIndexTab1->setCurrentIndex(0);
    layout->addWidget(vsIndexTab1);

    addHelpButton();
    connect(addLeftButton(QStringLiteral("cmdPreview"), QStringLiteral("&Preview")), &QPushButton::clicked, this,
            &frmBuilder::preview);
    QPushButton* quick = addLeftButton(QStringLiteral("cmdQuick"), QStringLiteral("&Quick"));
    // Quick is created but hidden and connected to nothing.
    quick->hide();
    QPushButton* ok = addRightButton(QStringLiteral("cmdOK"), QStringLiteral("&To Doc"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &frmBuilder::toDoc);
    addCancelButton(QStringLiteral("cmdCancel"));
}

void frmBuilder::goSet()
{
    const QString& all = builderState().allText;
    m_span = doctitle::findTitle(all);
    m_title = doctitle::titleText(all, m_span);
    txtTitle->setText(m_title);
    m_boxShown = txtTitle->text();
    // 1-based, as the positions are counted in the document's text.
    setProperty("titleFound", m_span.found);
    // A start tag ending at index 6 is stored as 7; both positions are 0 when no title was found.
    setProperty("titleTagEnd", m_span.found ? qlonglong(m_span.tagEnd + 1) : 0);
    setProperty("titleCloseStart", m_span.found ? qlonglong(m_span.closeStart + 1) : 0);
}

void frmBuilder::go()
{
    QString text = QStringLiteral("<pre>") + kCrLf;
    // A title "Home" gives "<pre>", "Page Title : Home" and "</pre>", each on its own CR LF line;
    // an empty box leaves only the two tags.
    if (!txtTitle->text().isEmpty())
        text += QStringLiteral("Page Title : ") + txtTitle->text() + kCrLf;
    g_previewText = text + QStringLiteral("</pre>") + kCrLf;
}

void frmBuilder::toDoc()
{
    // An untouched box gives back the title as the document had it, line breaks and all.
    const QString title = txtTitle->text() == m_boxShown ? m_title : txtTitle->text();
    // The span from goSet is reused, so it fits only while allText is still the text it was found
    // in.
    finish(ReturnDocument, doctitle::withTitle(builderState().allText, m_span, title));
}

void frmBuilder::preview()
{
    go();
    builder::showPreview(g_previewText, ComponentLibraryBase::libraryFolder(), this);
}
