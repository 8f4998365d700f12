#pragma once
// The common-dialog component. Unlike the other libraries it carries its
// version numbers on its main class (and has no dllAlive there).
#include <QObject>
#include <QString>

class clsComDlg : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    Q_INVOKABLE QString dllVBVersion() const;
    Q_INVOKABLE int dllMajor() const;
    Q_INVOKABLE int dllMinor() const;
    Q_INVOKABLE int dllRevision() const;
};

// This library's version class answers no version member.
class clsComDlgVersion : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};
