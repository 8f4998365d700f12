#include "frmURLManager.h"

#include "components/common/BuilderBase.h"
#include "platform/ChoiceList.h"
#include "platform/DialogSeam.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmURLManager::frmURLManager()
    : BuilderDialog(QStringLiteral("frmURLManager"), QStringLiteral("URL Manager"), 0), m_store(UrlStore::load())
{
    setBuilderTitle(QStringLiteral("Stored URLs"));
    auto* layout = new QVBoxLayout(body());
    m_list = new tw::ChoiceList(body());
    m_list->setObjectName(QStringLiteral("lstURLs"));
    m_list->addItems(m_store.urls());
    layout->addWidget(m_list);
    auto* label = new QLabel(QStringLiteral("&URL:"), body());
    layout->addWidget(label);
    m_url = new QLineEdit(body());
    m_url->setObjectName(QStringLiteral("txtURL"));
    label->setBuddy(m_url);
    // Callers hand over the text of the field the URL is for.
    m_url->setText(tw::builderState().selectedText.trimmed().contains(QLatin1Char('\n'))
                       ? QString()
                       : tw::builderState().selectedText.trimmed());
    layout->addWidget(m_url);
    trackChanges(m_url);

    QPushButton* add = addLeftButton(QStringLiteral("cmdAdd"), QStringLiteral("&Add"));
    QPushButton* remove = addLeftButton(QStringLiteral("cmdRemove"), QStringLiteral("&Remove"));
    QPushButton* ok = addRightButton(QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    addCancelButton(QStringLiteral("cmdCancel"));

    // A row is chosen by a click or the keys, which select it; the list takes
    // the focus without making a row current, so the handed-over text stays.
    connect(m_list, &tw::ChoiceList::rowChosen, this, &frmURLManager::takeChosenRow);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { takeURL(); });
    connect(add, &QPushButton::clicked, this, [this] { addURL(); });
    // Enter in the box keeps the URL, as "&Add" does.
    connect(m_url, &QLineEdit::returnPressed, this, [this] { addURL(); });
    connect(remove, &QPushButton::clicked, this, [this] { removeURL(); });
    connect(ok, &QPushButton::clicked, this, [this] { takeURL(); });

    // With URLs kept, the user opened this to pick one.
    (m_list->count() > 0 ? static_cast<QWidget*>(m_list) : m_url)->setFocus();

    // A list that could not be read is never written over: its URLs may
    // still be there.
    if (!m_store.writable()) {
        add->setEnabled(false);
        remove->setEnabled(false);
        tw::DialogSeam::message(
            QStringLiteral("The stored URLs could not be read from %1: %2").arg(UrlStore::path(), m_store.readError()),
            tw::MsgButtons::Ok, tw::MsgIcon::Warning);
    }
}

void frmURLManager::takeChosenRow(int row)
{
    if (const QListWidgetItem* chosen = m_list->item(row))
        m_url->setText(chosen->text());
}

// The list as shown is kept; a write that failed is said, so no URL is lost unnoticed.
void frmURLManager::saveList()
{
    QStringList urls;
    for (int i = 0; i < m_list->count(); ++i)
        urls.append(m_list->item(i)->text());
    QString error;
    if (!m_store.save(urls, &error))
        tw::DialogSeam::message(QStringLiteral("The stored URLs could not be saved to %1: %2").arg(UrlStore::path(), error),
                                tw::MsgButtons::Ok, tw::MsgIcon::Warning, QString(), this);
}

void frmURLManager::addURL()
{
    const QString url = m_url->text().trimmed();
    if (url.isEmpty() || !m_list->findItems(url, Qt::MatchExactly).isEmpty())
        return;
    m_list->addItem(url);
    saveList();
}

void frmURLManager::removeURL()
{
    const QList<QListWidgetItem*> chosen = m_list->selectedItems();
    if (chosen.isEmpty())
        return;
    delete m_list->takeItem(m_list->row(chosen.first()));
    saveList();
}

// With no URL chosen or typed there is nothing to hand back: OK closes as Cancel.
void frmURLManager::takeURL()
{
    const QString url = m_url->text().trimmed();
    if (url.isEmpty())
        finish(tw::ReturnNothing);
    else
        finish(tw::ReturnInsert, url);
}
