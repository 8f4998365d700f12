#include "platform/PageDialogGate.h"

#include "platform/DialogSeam.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QWidget>
#include <QHash>

namespace tw {

namespace {
struct GateState {
    bool open = false;
    // When each page's quiet time ends; the pointer tells a page that went
    // from a new one at the same address.
    struct Quiet {
        QPointer<const QObject> page;
        QDeadlineTimer until;
    };
    QHash<const QObject*, Quiet> quiet;
};

GateState& gate()
{
    static GateState state;
    return state;
}
} // namespace

PageDialogTurn::PageDialogTurn(const QObject* page, const QWidget* window)
    : m_page(page)
{
    GateState& state = gate();
    if (state.open || DialogSeam::questionOpen())
        return;
    if (const QWidget* modal = QApplication::activeModalWidget(); modal && modal != window)
        return;
    state.quiet.removeIf([](const auto& entry) { return !entry.value().page || entry.value().until.hasExpired(); });
    if (state.quiet.contains(page))
        return;
    state.open = true;
    m_granted = true;
}

PageDialogTurn::~PageDialogTurn()
{
    if (!m_granted)
        return;
    GateState& state = gate();
    state.open = false;
    // A page that went while its dialog was open needs no quiet time.
    if (m_page)
        state.quiet.insert(m_page.data(), {m_page, QDeadlineTimer(kQuietMs)});
}

} // namespace tw
