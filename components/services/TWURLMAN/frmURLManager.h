#pragma once
// The stored-URL manager's dialog: a kept list of URLs, a box with the URL
// to hand back, and buttons to keep or drop a URL. "&OK" hands the box's
// URL back with code 2; "&Cancel" or the title-bar box hand back nothing.
#include "components/common/BuilderDialog.h"

#include <QStringList>

class QLineEdit;
class QListWidget;

class frmURLManager : public tw::BuilderDialog {
    Q_OBJECT
public:
    frmURLManager();

    // The file the kept URLs live in, one a line, in the user's data folder.
    static QString storeFile();
    static QStringList loadURLs();
    // False, with the reason, when the list could not be written.
    static bool saveURLs(const QStringList& urls, QString* error = nullptr);

private:
    void addURL();
    void removeURL();
    void takeURL();
    void saveList();

    QListWidget* m_list = nullptr;
    QLineEdit* m_url = nullptr;
};
