#pragma once
// The preview component: shows a piece of HTML in a modal window, as
// coloured source above the rendered page. The text and the folder are kept
// for the whole process, shared by every object, from one call to the next.
#include <QObject>
#include <QString>

class clsPreview : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Shows the kept text; returns when the window closes. The folder (with
    // a trailing "/") is where the window's help page is found, under help/.
    Q_INVOKABLE void openPreview(QString& strPassFolder);
    // Keeps the text for the next openPreview.
    Q_INVOKABLE void setAllText(QString& funcAllText);
};
