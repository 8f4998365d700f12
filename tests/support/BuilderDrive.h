#pragma once
// Driving a real builder library through its contract, with its dialog worked
// by the test through the dialog seam.
#include "components/common/BuilderClient.h"
#include "platform/Components.h"
#include "platform/DialogSeam.h"
#include "tests/support/DialogControls.h"

#include <QDialog>
#include <QPushButton>
#include <QtTest>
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

    // Hands over the texts, opens the dialog with `act` working it (its answer
    // stands for how the dialog ended: QDialog::Rejected for the close box) and
    // answers the result code.
    int open(const QString& allText, const QString& selectedText, const std::function<int(QDialog*)>& act,
             bool withAppPath = true)
    {
        builder = Components::create(progId);
        if (!builder)
            qFatal("%s cannot be created", qPrintable(progId));
        if (withAppPath)
            builderclient::setAppPath(builder.get(), appPath);
        builderclient::setAllText(builder.get(), allText);
        builderclient::setSelectedText(builder.get(), selectedText);
        DialogSeam::answerDialog(act);
        builderclient::openBuilder(builder.get());
        return builderclient::returnType(builder.get()).value.toInt();
    }
    QString returnText() const { return builderclient::returnText(builder.get()).value.toString(); }
};

} // namespace tw::test
