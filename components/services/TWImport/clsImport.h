#pragma once
// The rich-text importer: holds a text, converts it from rich text to an
// HTML fragment on request and hands the fragment back. The text slot, the
// result code and the tag-case flag belong to the library, shared by every
// object and kept from one use to the next.
//
// No member shows a message: a failed conversion fails the late-bound call
// (number and description to the caller) and leaves the text slot and the
// result code as they were.
#include <QObject>
#include <QString>

class clsImport : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Converts the text slot; on success the slot holds the fragment and the
    // result code is 3.
    Q_INVOKABLE void goConvertRTF();
    Q_INVOKABLE int getReturnType() const;
    Q_INVOKABLE QString getReturnText() const;
    Q_INVOKABLE void setReturnType(int myReturn);
    Q_INVOKABLE void setReturnText(const QString& myReturn);
    // Upper-case tags for True, lower case for every other value.
    Q_INVOKABLE void setMyCase(bool myCase);
};
