#pragma once
// Takes every descriptor the process may open, under the usual limit of
// 1,024, as a page flooding the web engine takes them; gives them back (and
// the limit) when it goes.
#include <QList>

namespace tw::test {

class DescriptorsTaken {
public:
    DescriptorsTaken();
    ~DescriptorsTaken();
    DescriptorsTaken(const DescriptorsTaken&) = delete;
    DescriptorsTaken& operator=(const DescriptorsTaken&) = delete;

    // True when the table really filled (the last open failed with EMFILE).
    bool full() const { return m_full; }

private:
    QList<int> m_taken;
    unsigned long long m_oldLimit = 0;
    bool m_lowered = false;
    bool m_full = false;
};

} // namespace tw::test
