#pragma once
// A component folder of a test's own making, so that a test decides which
// components exist: the program's own libraries, and test libraries standing
// in under the names the code under test creates them by.
//
//   test::ComponentFolder folder;
//   folder.add("TWBTable")                  // program/TWDLL/TWBTable.so
//         .addDouble("TWColour")            // TWRecBuilder.so linked as TWColour.so
//         .addDoubleCopy("TWBURL")          // a copy: a separate library, its own log
//         .use();                           // components are created from here
//
// A linked library is the one library however many names it has: the loader
// resolves links, so its state (the recording's log) is shared. A copy is a
// library of its own. Libraries stay loaded until the process ends.
#include <QString>
#include <QTemporaryDir>

namespace tw::test {

class ComponentFolder {
public:
    ComponentFolder();
    // Puts the component path back to the program's TWDLL folder.
    ~ComponentFolder();
    ComponentFolder(const ComponentFolder&) = delete;
    ComponentFolder& operator=(const ComponentFolder&) = delete;

    // The program's own library under its own name.
    ComponentFolder& add(const QString& library);
    // A test library (from the test-only TWDLL folder) linked in as `name`.
    ComponentFolder& addDouble(const QString& name, const QString& testLibrary = QStringLiteral("TWRecBuilder"));
    // As addDouble, but copied: a library of its own.
    ComponentFolder& addDoubleCopy(const QString& name, const QString& testLibrary = QStringLiteral("TWRecBuilder"));
    // Components are created from this folder from now on.
    void use();
    // With a trailing "/".
    QString path() const;

private:
    void place(const QString& source, const QString& name, bool copy);
    QTemporaryDir m_dir;
};

} // namespace tw::test
