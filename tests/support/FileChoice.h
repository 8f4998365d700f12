#pragma once
// Choosing a file in a shown file dialog as a user does: by typing it into
// the name box, which has the focus. (A shown dialog leaves a focused name
// box alone when a name is selected by code.)
#include <QFileDialog>
#include <QLineEdit>

namespace tw::test {

// Types the whole path (empty: clears the box) and moves the dialog to its folder.
inline void chooseFile(QFileDialog* d, const QString& path)
{
    if (!path.isEmpty())
        d->selectFile(path);
    auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name)
        qFatal("the file dialog has no name box");
    name->setText(path);
}

} // namespace tw::test
