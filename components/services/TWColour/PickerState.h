#pragma once
// The picker's library-wide state: one set for the process, shared by every
// clsPicker object and kept from one use to the next.
#include <QString>

struct PickerState {
    QString allText;
    QString selectedText;
    QString appPath;     // program folder, ending in "/"
    qint32 myColour = -1; // -1: no start colour
    int returnType = 0;  // 0 after Cancel, 3 after OK
    QString returnText;  // nothing writes it
};

PickerState& pickerState();
