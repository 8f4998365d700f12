#pragma once
// A file or folder that nothing can change while an EntryLock lives:
// immutable where the file system and the user allow it, else without write
// bits (which bind no root). held() says whether either took.
#include <QByteArray>
#include <QString>

namespace tw::test {

class EntryLock {
public:
    explicit EntryLock(const QString& path);
    ~EntryLock();
    EntryLock(const EntryLock&) = delete;
    EntryLock& operator=(const EntryLock&) = delete;

    bool held() const { return m_immutable || m_readOnly; }

private:
    QByteArray m_name;
    bool m_immutable = false;
    bool m_readOnly = false;
    unsigned m_mode = 0;
};

} // namespace tw::test
