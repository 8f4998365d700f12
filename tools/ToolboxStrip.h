#pragma once
// The button strip at the foot of a toolbox tab: "To &Doc" at the left,
// "&Help" at the right, 315 twips high, in the application-workspace colour.
#include <QString>

class QPushButton;
class QWidget;

namespace tw {

struct ToolboxStrip {
    QWidget* strip = nullptr;
    QPushButton* toDoc = nullptr;
    QPushButton* help = nullptr;
};

ToolboxStrip makeToolboxStrip(QWidget* parent, const QString& stripName, const QString& toDocName,
                              const QString& helpName);

} // namespace tw
