/*
 * Builds the footer strip of a toolbox tab: a dark-backed container with the To Doc button on the
 * left and the Help button pushed to the right by a stretch. All three widgets are returned so the
 * caller can connect them. Sizes are twips divided by 15 to give pixels, but never smaller than
 * the widget's own size hint.
 */
#include "tools/ToolboxStrip.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <algorithm>

namespace tw {

namespace {

constexpr int kTwips = 15;

QPushButton* stripButton(const QString& caption, const QString& name, int widthTwips, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Keeps the button from becoming the default when it gets focus, so Enter does not press it.
    b->setAutoDefault(false);
    b->setMinimumWidth(std::max(widthTwips / kTwips, b->sizeHint().width()));
    return b;
}

} // namespace

ToolboxStrip makeToolboxStrip(QWidget* parent, const QString& stripName, const QString& toDocName,
                              const QString& helpName)
{
    ToolboxStrip s;
    s.strip = new QWidget(parent);
    s.strip->setObjectName(stripName);
    s.strip->setAutoFillBackground(true);
    s.strip->setBackgroundRole(QPalette::Dark);
    auto* layout = new QHBoxLayout(s.strip);
    layout->setContentsMargins(0, 0, 0, 0);
    s.toDoc = stripButton(QStringLiteral("To &Doc"), toDocName, 795, s.strip);
    s.help = stripButton(QStringLiteral("&Help"), helpName, 855, s.strip);
    layout->addWidget(s.toDoc);
    layout->addStretch();
    layout->addWidget(s.help);
    // 315 twips is 21 pixels; a taller button hint wins so the caption is not clipped.
    s.strip->setFixedHeight(std::max(315 / kTwips, s.toDoc->sizeHint().height()));
    return s;
}

} // namespace tw
