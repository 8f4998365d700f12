#pragma once
// A list box whose rows only the user chooses. Qt makes the first row of a
// list current when the focus enters it by keys or by the window opening;
// where the current row is a choice (it fills a field, reads a file), that
// would choose for the user. Here the focus enters a list with no current
// row and leaves it so; a click or the arrow and letter keys choose.
#include "platform/Export.h"

#include <QListWidget>

namespace tw {

class TW_PLATFORM_EXPORT ChoiceList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    void focusInEvent(QFocusEvent* event) override;
};

} // namespace tw
