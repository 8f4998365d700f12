#pragma once
// Driving a real builder library through its contract, with its dialog worked
// by the test through the dialog seam.
#include "components/common/BuilderClient.h"
#include "platform/Components.h"
#include "platform/DialogSeam.h"
#include "tests/support/DialogControls.h"

#include <QDialog>
#include <QPushButton>
#ifndef Q_MOC_RUN // moc needs none of QtTest (support/TestEnv.h)
#include <QtTest>
#endif
#include <functional>
#include <memory>

namespace tw::test {

// The dialog's child of that name; a missing one ends the run.
template <typename T = QWidget>
T* child(QDialog* d, const char* name)
{
    return control<T>(d, name);
}

struct BuilderDrive {
    QString progId;
    QString appPath = QStringLiteral("/opt/tarnwick/");
    std::unique_ptr<QObject> builder;

    // A new builder with the program folder (unless `withAppPath` is false) and
    // the texts handed over, not yet opened.
    QObject* create(const QString& allText, const QString& selectedText, bool withAppPath = true)
    {
        builder = Components::create(progId);
        if (!builder)
            qFatal("%s cannot be created", qPrintable(progId));
        if (withAppPath)
            builderclient::setAppPath(builder.get(), appPath);
        builderclient::setAllText(builder.get(), allText);
        builderclient::setSelectedText(builder.get(), selectedText);
        return builder.get();
    }
    // Opens the dialog of the builder made last with `act` working it (its
    // answer stands for how the dialog ended: QDialog::Rejected for the close
    // box) and answers the result code.
    int run(const std::function<int(QDialog*)>& act)
    {
        DialogSeam::answerDialog(act);
        builderclient::openBuilder(builder.get());
        return builderclient::returnType(builder.get()).value.toInt();
    }
    // Hands over the texts, then runs the dialog as above.
    int open(const QString& allText, const QString& selectedText, const std::function<int(QDialog*)>& act,
             bool withAppPath = true)
    {
        create(allText, selectedText, withAppPath);
        return run(act);
    }
    QString returnText() const { return builderclient::returnText(builder.get()).value.toString(); }
};

} // namespace tw::test
