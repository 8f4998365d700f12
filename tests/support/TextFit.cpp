#include "tests/support/TextFit.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>

namespace tw::test {

namespace {

QString nameOf(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

QString pathOf(const QWidget* w, const QWidget* window)
{
    QStringList names;
    for (const QWidget* c = w; c && c != window; c = c->parentWidget())
        if (!c->objectName().isEmpty() || c == w)
            names.prepend(nameOf(c));
    names.prepend(nameOf(window));
    return names.join(QLatin1Char('/'));
}

QString shownText(const QWidget* w)
{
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
        return QSize(text.width() + icon + b->width() - contents.width(),
                     text.height() + b->height() - contents.height());
    }
    return w->sizeHint();
}

bool scrolledContent(const QWidget* parent)
{
    auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
    return area && area->viewport() == parent;
}

void checkWidget(QWidget* w, QWidget* window, const QStringList& mayElide, QStringList& problems)
{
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
    if (text.contains(QChar(0x2026)) && !elides)
        problems << QStringLiteral("%1: text elided").arg(where);

    // Inside the visible part of every parent up to the window.
    QRect r = w->rect();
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

QStringList shownTextFitProblems(QWidget* window, const QStringList& mayElide)
{
    const bool wasVisible = window->isVisible();
    window->show();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    const QStringList problems = textFitProblems(window, mayElide);
    if (!wasVisible)
        window->hide();
    return problems;
}

} // namespace tw::test
