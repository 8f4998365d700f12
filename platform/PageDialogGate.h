#pragma once
// Dialogs that a page's script opens (alert, confirm, prompt, print): one at
// a time in the whole program, and a page's further requests for a short
// while after its last one closed are dropped. A page that asks in a loop or
// on a timer then cannot stack boxes or keep its window from closing. A page
// never asks over the program's own questions: while one is open, or a
// dialog other than the page's own window, the request is dropped.
#include "platform/Export.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace tw {

class TW_PLATFORM_EXPORT PageDialogTurn {
public:
    // How long after a page's dialog closed its next request is dropped.
    static constexpr int kQuietMs = 2000;

    // Asks for the turn of the page (any object standing for it), shown in
    // the window.
    PageDialogTurn(const QObject* page, const QWidget* window);
    // Ends the turn, if it was granted, and starts the page's quiet time.
    ~PageDialogTurn();
    PageDialogTurn(const PageDialogTurn&) = delete;
    PageDialogTurn& operator=(const PageDialogTurn&) = delete;

    // False when another page dialog is open or the page is in its quiet
    // time: the request is to be dropped.
    bool granted() const { return m_granted; }

private:
    QPointer<const QObject> m_page;
    bool m_granted = false;
};

} // namespace tw
