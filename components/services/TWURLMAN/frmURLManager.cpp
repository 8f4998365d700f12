#include "frmURLManager.h"

#include "components/common/BuilderBase.h"
#include "platform/AppPaths.h"
#include "platform/DialogSeam.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

frmURLManager::frmURLManager() : BuilderDialog(QStringLiteral("frmURLManager"), QStringLiteral("URL Manager"), 0)
{
    setBuilderTitle(QStringLiteral("Stored URLs"));
    auto* layout = new QVBoxLayout(body());
    m_list = new QListWidget(body());
    m_list->setObjectName(QStringLiteral("lstURLs"));
    m_list->addItems(loadURLs());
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

    connect(m_list, &QListWidget::currentTextChanged, m_url, &QLineEdit::setText);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { takeURL(); });
    connect(add, &QPushButton::clicked, this, [this] { addURL(); });
    connect(remove, &QPushButton::clicked, this, [this] { removeURL(); });
    connect(ok, &QPushButton::clicked, this, [this] { takeURL(); });
}

QString frmURLManager::storeFile()
{
    return tw::AppPaths::userDataPath() + QStringLiteral("urls.txt");
}

QStringList frmURLManager::loadURLs()
{
    QFile file(storeFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList urls;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString url = line.trimmed();
        if (!url.isEmpty())
            urls.append(url);
    }
    return urls;
}

bool frmURLManager::saveURLs(const QStringList& urls, QString* error)
{
    QSaveFile file(storeFile());
    bool ok = file.open(QIODevice::WriteOnly);
    for (const QString& url : urls)
        ok = ok && file.write(url.toUtf8() + '\n') >= 0;
    ok = ok && file.commit();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

// The list as shown is kept; a write that failed is said, so no URL is lost unnoticed.
void frmURLManager::saveList()
{
    QStringList urls;
    for (int i = 0; i < m_list->count(); ++i)
        urls.append(m_list->item(i)->text());
    QString error;
    if (!saveURLs(urls, &error))
        tw::DialogSeam::message(QStringLiteral("The stored URLs could not be saved to %1: %2").arg(storeFile(), error),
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
    delete m_list->takeItem(m_list->currentRow());
    saveList();
}

void frmURLManager::takeURL()
{
    const QString url = m_url->text().trimmed();
    if (url.isEmpty())
        return;
    finish(tw::ReturnInsert, url);
}
