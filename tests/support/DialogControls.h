#pragma once
// A live dialog's controls by their names, for tests that work a dialog the
// seam hands them. A missing control ends the run with its name.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace tw::test {

template <typename T = QWidget>
T* control(QDialog* d, const char* name)
{
    auto* w = d->findChild<T*>(QLatin1String(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

inline void press(QDialog* d, const char* name) { control<QPushButton>(d, name)->click(); }
inline void type(QDialog* d, const char* box, const QString& text) { control<QLineEdit>(d, box)->setText(text); }
inline QString textOf(QDialog* d, const char* box) { return control<QLineEdit>(d, box)->text(); }

} // namespace tw::test
