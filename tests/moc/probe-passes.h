// Conditions moc knows (the project's own macros), and the conditions it
// may not know around what moc does not read: the check says nothing.
#pragma once
#include <QObject>

#ifdef Q_OS_LINUX
#include <sys/types.h>
#endif

class Passes : public QObject {
    Q_OBJECT
    /* #ifdef Q_OS_LINUX
       Q_INVOKABLE void commented(); */
public slots:
#ifdef TW_WITH_EXTRA
    void extra();
#endif
    void platformWork()
    {
#if QT_CONFIG(process)
        extra();
#endif
    }

protected:
#ifndef Q_OS_WIN
    void notASlot();
#endif
};

#ifdef Q_OS_LINUX
inline void freeFunction() {}
#endif
