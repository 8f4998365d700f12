// An edit of a tag kept with the document it read its tag from: put aside
// while another document is the active one and taken up again as the user
// left it; ended when its document closes or its tag's text changes.
#include "tools/TagPalette.h"

#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/FollowedSpan.h"
#include "editor/SourceView.h"
#include "editor/TagCommands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace tw {

TagPalette::DocumentEdit* TagPalette::liveEdit()
{
    const auto found = m_edits.find(m_rowsDocument.data());
    return found == m_edits.end() || found->second.held ? nullptr : &found->second;
}

void TagPalette::activeDocumentChanged()
{
    DocumentWindow* now = activeDocument();
    const bool editing = m_edited || m_awaitingChoice || editTagMode();
    // The same document, or none after none; an edit without its document
    // is one whose document closed.
    if (now == m_rowsDocument && (now || !editing))
        return;
    if (DocumentEdit* edit = liveEdit(); edit && editing) {
        holdEdit(*edit);
    } else if (edit) {
        delete edit->place;
        m_edits.erase(m_rowsDocument.data());
    } else {
        endLiveEdit();
    }
    m_rowsDocument = now;
    const auto found = m_edits.find(now);
    if (found != m_edits.end() && found->second.held)
        resumeEdit(found->second);
    else if (editing)
        goFill();
}

void TagPalette::endLiveEdit()
{
    m_edited.reset();
    m_awaitingChoice = false;
    setEditTagMode(false);
}

void TagPalette::holdEdit(DocumentEdit& edit)
{
    HeldEdit held;
    held.chosen = cmbotags->currentIndex();
    for (const Row& r : m_rows)
        held.rows.push_back({r.Text1->text(), r.Check1->isChecked(), r.quote});
    held.selected = m_lastclick;
    held.scroll = VScroll1->value();
    held.edited = std::move(m_edited);
    held.awaitingChoice = m_awaitingChoice;
    held.fillToCome = editTagMode();
    endLiveEdit();
    edit.held = std::move(held);
}

void TagPalette::resumeEdit(DocumentEdit& edit)
{
    HeldEdit held = std::move(*edit.held);
    edit.held.reset();
    {
        const QSignalBlocker quiet(cmbotags);
        cmbotags->setCurrentIndex(held.chosen);
    }
    Timer1->stop();
    attributes->move(0, 0);
    VScroll1->setValue(0);
    settag();
    // The rows take back what they held, without the handling of a change
    // (which would select each row and move the focus from the document).
    attributes->hide();
    for (int i = 0; i < rowCount() && i < int(held.rows.size()); ++i) {
        Row& r = m_rows[size_t(i)];
        const RowValue& v = held.rows[size_t(i)];
        const QSignalBlocker quietText(r.Text1);
        const QSignalBlocker quietTick(r.Check1);
        r.quote = v.quote;
        r.Text1->setText(v.text);
        r.Check1->setChecked(v.ticked);
        setRowNameColours(i, false);
        if (r.kind == RowKind::Colour && i > 0 && !v.text.isEmpty()) {
            QString code = v.text;
            vbcolorfromhex(code, i);
        }
    }
    attributes->show();
    m_edited = std::move(held.edited);
    m_awaitingChoice = held.awaitingChoice;
    setEditTagMode(held.fillToCome);
    Form_Resize();
    if (held.selected >= 0 && held.selected < rowCount())
        goclick(held.selected);
    setScroll(std::min(held.scroll, VScroll1->maximum()));
    if (held.fillToCome && !held.awaitingChoice)
        armFill();
}

void TagPalette::editedTagTouched(const QObject* document, bool typed)
{
    if (m_writingEdit)
        return;
    const auto found = m_edits.find(document);
    if (found == m_edits.end())
        return;
    // A selection the edit left is no place for a tag written after it:
    // once the change is done the caret alone stays.
    if (FollowedSpan* place = found->second.place; place && place->selected()) {
        if (m_selectionsToDrop.empty())
            QTimer::singleShot(0, this, &TagPalette::dropLeftSelections);
        m_selectionsToDrop.emplace_back(place->view());
    }
    // It follows nothing now; it goes once its notice is done.
    if (found->second.place)
        found->second.place->deleteLater();
    const bool live = !found->second.held;
    m_edits.erase(found);
    if (live && document == m_rowsDocument.data()) {
        const bool editing = m_edited || m_awaitingChoice || editTagMode();
        endLiveEdit();
        if (!editing)
            return;
        // What the user typed in the rows is not lost to a key in the page.
        if (typed)
            showStatus(QStringLiteral("Edit Tag ended: the tag was changed. To Doc inserts a new tag."),
                       StatusKind::Navy);
        else
            goFill();
    }
}

void TagPalette::dropLeftSelections()
{
    for (const QPointer<SourceView>& view : std::exchange(m_selectionsToDrop, {})) {
        if (view)
            view->SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION,
                                static_cast<unsigned long>(view->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)));
    }
}

bool TagPalette::editTagInPalette(const QString& listText)
{
    DocumentWindow* document = activeDocument();
    m_rowsDocument = document;
    if (document) {
        const bool known = m_edits.count(document) != 0;
        DocumentEdit& edit = m_edits[document];
        delete edit.place;
        edit = DocumentEdit{};
        edit.parsed = editedTag();
        edit.place = new FollowedSpan(document->txtTextNew);
        connect(edit.place, &FollowedSpan::touched, this,
                [this, document](bool typed) { editedTagTouched(document, typed); });
        if (!known)
            connect(document, &QObject::destroyed, this, [this, document] { m_edits.erase(document); });
    }
    const int index = cmbotags->findText(listText, Qt::MatchFixedString);
    m_awaitingChoice = index < 0;
    if (index >= 0) {
        cmbotags->setCurrentIndex(index);
        // Choosing the item already chosen is no change of the list: the
        // fill is armed here whatever the list did.
        armFill();
    }
    bringTabToFront();
    return index >= 0;
}

} // namespace tw
