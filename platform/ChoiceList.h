#pragma once
// A list box whose rows only the user chooses. Qt makes the first row of a
// list current when the focus enters it by keys or by the window opening;
// where the current row is a choice (it fills a field, reads a file), that
// would choose for the user. Here the focus enters a list with no current
// row and leaves it so; a click or the arrow and letter keys choose.
//
// `rowChosen` tells each choice once: a row made current (by the user or by
// code), or a click on the row that was current already, which a user makes
// to take that row again (after mending what it names, say).
#include "platform/Export.h"

#include <QListWidget>

namespace tw {

class TW_PLATFORM_EXPORT ChoiceList : public QListWidget {
    Q_OBJECT
public:
    explicit ChoiceList(QWidget* parent = nullptr);

signals:
    void rowChosen(int row);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The current row as the last press found it, before the press moved it.
    int m_rowBeforePress = -1;
};

} // namespace tw
