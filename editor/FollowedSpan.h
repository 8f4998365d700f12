#pragma once
// A stretch of a view's text followed through the view's changes: text put
// in or taken out before it moves it; a change inside it, over it, or a
// whole new text, touches it, and it follows nothing more until reseated.
// The touch tells whether the user's typing in the view made it.
#include <QObject>

namespace tw {

class SourceView;

class FollowedSpan : public QObject {
    Q_OBJECT
public:
    // The view's selection as it stands; goes with the view.
    explicit FollowedSpan(SourceView* view);

    // The view's selection as it stands now, followed from here on.
    void reseat();
    // The view's selection becomes the span.
    void select() const;
    // The view's selection is the span.
    bool selected() const;
    SourceView* view() const { return m_view; }

signals:
    void touched(bool typed);

private:
    void onModified(int position, int type, const char* text, int length, int linesAdded, int line, int foldNow,
                    int foldPrev, int token, int annotationLines);
    void touch(bool typed);

    SourceView* m_view;
    long m_start = 0;
    long m_end = 0;
    bool m_following = true;
};

} // namespace tw
