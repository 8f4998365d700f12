#pragma once
// The buttons along the foot of the tool dialogs.
#include <QString>

#include <initializer_list>

class QHBoxLayout;
class QKeyEvent;
class QPushButton;
class QWidget;

namespace tw {

// A push button that takes Enter only when it is made the default one.
QPushButton* dialogButton(const QString& text, const QString& name, QWidget* parent);
// "&Help", or "&Help " and the page number with the help-authoring switch.
QString helpCaption(int page);
// The Help button of a dialog: a click on it leaves the focus in the field
// the user was typing in, where the keys go once help closes.
QPushButton* helpButton(int page, const QString& name, QWidget* parent);
// Help at the left, the others together at the right.
QHBoxLayout* buttonRow(QPushButton* help, std::initializer_list<QPushButton*> others);
// For a dialog that neither closes on Escape nor presses a button on Enter:
// true, with the key taken, when it is one of those keys.
bool takeClosingKey(QKeyEvent* event);

} // namespace tw
