#pragma once
// The stored-URL manager's dialog: a kept list of URLs, a box with the URL
// to hand back, and buttons to keep or drop a URL. "&OK" hands the box's
// URL back with code 2; "&Cancel" or the title-bar box hand back nothing.
#include "components/common/BuilderDialog.h"

#include "UrlStore.h"

class QLineEdit;

namespace tw {
class ChoiceList;
}

class frmURLManager : public tw::BuilderDialog {
    Q_OBJECT
public:
    frmURLManager();

private:
    void addURL();
    void removeURL();
    void takeURL();
    void takeChosenRow(int row);
    void saveList();

    UrlStore m_store;
    tw::ChoiceList* m_list = nullptr;
    QLineEdit* m_url = nullptr;
};
