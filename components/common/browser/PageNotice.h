#pragma once
// The bar below a shown page that says what the page could not load. It
// stands on the ground the page's holder gives (the Preview tab's is white
// whatever the desktop's colours), so it draws its own ground and text in
// the desktop palette's window colours, and follows that palette when it
// changes. Its text is plain: a file name holding markup is shown as written.
#include <QLabel>

namespace tw {

class PageNotice : public QLabel {
    Q_OBJECT
public:
    explicit PageNotice(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void takeDesktopColours();
};

} // namespace tw
