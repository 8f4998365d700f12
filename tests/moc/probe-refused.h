// Members moc must see, each under a condition moc may not know: every line
// marked "refused" must be named by the check, and no other.
#pragma once
#include <QObject>

class Refused : public QObject {
    Q_OBJECT
#if QT_CONFIG(process)
    Q_PROPERTY(int shown READ shown) // refused
#endif

public:
#ifdef Q_OS_LINUX
    Q_INVOKABLE void called(); // refused
    /* between */ Q_INVOKABLE void commented(); /* two comments */ // refused
#endif
    int shown() const { return 0; }

public slots:
    void always(); // a line comment's /* opens nothing
#if defined(Q_OS_UNIX) && \
    !defined(Q_OS_MACOS)
    void onUnix(); // refused
#else
    void elsewhere(); // refused
#endif
    void body()
    {
#ifdef Q_OS_LINUX
        always(); // statements in a body are no members
#endif
    }

Q_SIGNALS:
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    void changed(const QString& text = QString("#endif")); // refused
#endif
    void done();

private:
#ifdef Q_OS_LINUX
    int m_plain = 0; // a plain member moc does not read
#endif
};

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
class Whole : public QObject {
    Q_OBJECT
public slots:
    void inside(); // refused
};
#endif
