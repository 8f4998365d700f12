/*
 * Walks every visible widget that belongs to a window and reports, one text line per fault, where
 * shown text would not fit: too narrow or too short for the size it needs, elided, clipped by a
 * parent, or overlapping a sibling. Tab bars are also checked tab by tab, tree lists cell by cell,
 * and window titles against an estimate of the title bar. shownTextFitProblems shows the window
 * and processes events first, so layouts have given widgets their final geometry before anything
 * is measured.
 */
#include "tests/support/TextFit.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace tw::test {

namespace {

QString nameOf(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

QString pathOf(const QWidget* w, const QWidget* window)
{
    QStringList names;
    // Unnamed parents between the widget and the window are skipped, but the widget itself always
    // appears, by its class name when it has no object name. For example, a button cmdHelp inside
    // an unnamed frame in frmAbout gives frmAbout/cmdHelp.
    for (const QWidget* c = w; c && c != window; c = c->parentWidget())
        if (!c->objectName().isEmpty() || c == w)
            names.prepend(nameOf(c));
    names.prepend(nameOf(window));
    return names.join(QLatin1Char('/'));
}

QString shownText(const QWidget* w)
{
    // A label that shows a pixmap, or a tool button that shows only an icon, has no text to fit.
    // It answers empty, and checkWidget then skips it.
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->pixmap().isNull() ? l->text() : QString();
    if (auto* t = qobject_cast<const QToolButton*>(w))
        return t->toolButtonStyle() == Qt::ToolButtonIconOnly && !t->icon().isNull() ? QString() : t->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    return {};
}

// The size the widget needs to show all of its text.
QSize neededSize(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->wordWrap())
            return QSize(0, l->heightForWidth(l->width()));
        return l->sizeHint();
    }
    if (auto* b = qobject_cast<const QPushButton*>(w)) {
        // Qt's hint has a floor of its own; what counts is that the label
        // fits the part of the button the style draws it in.
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        const QRect contents = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
        const QSize text = b->fontMetrics().size(Qt::TextShowMnemonic, b->text());
        const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        // The margins outside the contents rectangle are added back. For example, a 100-wide
        // button with 80-wide contents and 60-wide text and no icon needs 60 + 100 - 80 = 80.
        return QSize(text.width() + icon + b->width() - contents.width(),
                     text.height() + b->height() - contents.height());
    }
    return w->sizeHint();
}

bool scrolledContent(const QWidget* parent)
{
    // True for a scroll area's viewport, whose content is scrolled and may rightly lie outside the
    // viewport's rectangle.
    auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
    return area && area->viewport() == parent;
}

// Each tab's caption whole; every tab inside the bar unless the bar has
// arrows to scroll to it.
void checkTabs(const QTabBar* bar, QWidget* window, const QStringList& mayElide, QStringList& problems)
{
    if (mayElide.contains(bar->objectName()))
        return;
    const QString where = pathOf(bar, window);
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabVisible(i))
            continue;
        const QString text = bar->tabText(i);
        const QRect r = bar->tabRect(i);
        // The text width, plus the icon and 4 pixels of spacing when the tab has an icon.
        const int need = bar->fontMetrics().size(Qt::TextShowMnemonic, text).width()
                       + (bar->tabIcon(i).isNull() ? 0 : bar->iconSize().width() + 4);
        if (r.width() < need)
            problems << QStringLiteral("%1: tab \"%2\" %3 wide, text needs %4").arg(where, text).arg(r.width()).arg(need);
        // Without scroll buttons, a tab reaching past the bar cannot be brought into view, so it
        // counts as a fault.
        if (!bar->usesScrollButtons() && !bar->rect().contains(r))
            problems << QStringLiteral("%1: tab \"%2\" outside the tab bar").arg(where, text);
    }
}

void checkWidget(QWidget* w, QWidget* window, const QStringList& mayElide, QStringList& problems)
{
    if (auto* bar = qobject_cast<const QTabBar*>(w))
        checkTabs(bar, window, mayElide, problems);
    const QString text = shownText(w);
    if (text.isEmpty())
        return;
    const QString where = pathOf(w, window);
    const QSize need = neededSize(w);
    const bool elides = mayElide.contains(w->objectName());
    if (need.width() > w->width() && !elides)
        problems << QStringLiteral("%1: %2 wide, text needs %3").arg(where).arg(w->width()).arg(need.width());
    if (need.height() > w->height())
        problems << QStringLiteral("%1: %2 high, text needs %3").arg(where).arg(w->height()).arg(need.height());
    // U+2026 is the horizontal ellipsis, the mark of text shortened by eliding.
    if (text.contains(QChar(0x2026)) && !elides)
        problems << QStringLiteral("%1: text elided").arg(where);

    // Inside the visible part of every parent up to the window.
    QRect r = w->rect();
    // r is carried into each parent's coordinates and cut to what that parent shows. The walk
    // stops at the first parent that clips, so each widget reports at most one such fault, and it
    // also stops at a scroll viewport.
    for (QWidget* c = w; c != window && c->parentWidget(); c = c->parentWidget()) {
        QWidget* p = c->parentWidget();
        if (scrolledContent(p))
            break;
        r.translate(c->pos());
        if (!p->rect().contains(r)) {
            problems << QStringLiteral("%1: outside %2").arg(where, pathOf(p, window));
            break;
        }
        r &= p->rect();
    }

    // Siblings are compared in their shared parent's coordinates; hidden siblings and separate
    // windows are left out. An overlap between two text widgets is reported twice, once from each
    // side.
    if (QWidget* p = w->parentWidget())
        for (QObject* o : p->children()) {
            auto* s = qobject_cast<QWidget*>(o);
            if (!s || s == w || s->isWindow() || !s->isVisible())
                continue;
            if (s->geometry().intersects(w->geometry()))
                problems << QStringLiteral("%1: overlaps %2").arg(where, pathOf(s, window));
        }
}

} // namespace

QStringList textFitProblems(QWidget* window, const QStringList& mayElide)
{
    QStringList problems;
    const QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (QWidget* w : widgets)
        if (w->isVisible() && w->window() == window)
            checkWidget(w, window, mayElide, problems);
    return problems;
}

QStringList listFitProblems(const QTreeWidget* list)
{
    QStringList problems;
    const QFontMetrics fm(list->font());
    const QString where = list->objectName();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        for (int col = 0; col < list->columnCount(); ++col) {
            if (list->isColumnHidden(col))
                continue;
            const QRect cell = list->visualRect(list->indexFromItem(item, col));
            // Only the first column's icon is counted, and without spacing; text is measured in
            // the list's own font.
            const int icon = col == 0 && !item->icon(0).isNull() ? list->iconSize().width() : 0;
            const int need = fm.horizontalAdvance(item->text(col)) + icon;
            if (cell.width() < need)
                problems << QStringLiteral("%1: \"%2\" %3 wide, needs %4").arg(where, item->text(col)).arg(cell.width()).arg(need);
            // right() is inclusive, so a cell ending at pixel width-1 still fits the viewport,
            // while one ending at width does not.
            if (cell.right() >= list->viewport()->width())
                problems << QStringLiteral("%1: \"%2\" beyond the visible width").arg(where, item->text(col));
        }
    }
    return problems;
}

int titleNeeds(const QString& title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics fm(font);
    // The icon and the three buttons each at least a line high and square.
    return fm.horizontalAdvance(title) + 4 * (fm.height() + 4);
}

QStringList titleFitProblems(const QWidget* window)
{
    const int need = titleNeeds(window->windowTitle());
    if (window->width() >= need)
        return {};
    return {QStringLiteral("%1: %2 wide, title \"%3\" needs %4")
                .arg(nameOf(window)).arg(window->width()).arg(window->windowTitle()).arg(need)};
}

QStringList shownTextFitProblems(QWidget* window, const QStringList& mayElide)
{
    const bool wasVisible = window->isVisible();
    window->show();
    // Several rounds of events, since handling one round of layout changes can post further events
    // for the next.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    const QStringList problems = textFitProblems(window, mayElide);
    // The window is hidden again only if it was hidden on entry, so the caller finds it in the
    // state it left it.
    if (!wasVisible)
        window->hide();
    return problems;
}

} // namespace tw::test
