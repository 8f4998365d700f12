/*
 * Builds the buttons, Help caption and button row shared by the tool dialogs, and the key test
 * that lets a dialog swallow Escape and Enter. Every button made here has auto-default off, so
 * Enter reaches only a button that is explicitly made the default.
 */
#include "tools/DialogButtons.h"

#include "model/ProgramFacts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace tw {

QPushButton* dialogButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Without this a button would become the default while it has the focus and would take Enter.
    b->setAutoDefault(false);
    return b;
}

QString helpCaption(int page)
{
    // With helpIdMode on, page 185 gives "&Help 185"; otherwise the page number is not used.
    return programFacts().helpIdMode ? QStringLiteral("&Help %1").arg(page) : QStringLiteral("&Help");
}

QPushButton* helpButton(int page, const QString& name, QWidget* parent)
{
    QPushButton* b = dialogButton(helpCaption(page), name, parent);
    // Tab focus only, so a mouse click does not move the focus away from the field being typed in.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QHBoxLayout* buttonRow(QPushButton* help, std::initializer_list<QPushButton*> others)
{
    auto* row = new QHBoxLayout;
    row->addWidget(help);
    // The stretch pushes every button after Help to the right edge.
    row->addStretch(1);
    for (QPushButton* b : others)
        row->addWidget(b);
    return row;
}

bool takeClosingKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Accepting marks the key as handled, so the caller skips QDialog's handling, which would
        // reject on Escape or press the default button on Enter.
        event->accept();
        return true;
    default:
        return false;
    }
}

} // namespace tw
