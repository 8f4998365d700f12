#pragma once
// The toolbox tabs load in labelled steps. A step that fails shows
// "Error in Form_Load '<label>': <number> - <description>" with an OK button
// and the program's title, and the load goes on with the next step.
#include <QString>

namespace tw {

// Error numbers the tabs report, as the database engine numbered them.
inline constexpr int kErrObjectNotSet = 91;        // no database to run the query in
inline constexpr int kErrNoCurrentRecord = 3021;   // the query gave no rows
inline constexpr int kErrFileNotFound = 3024;      // the database could not be opened
inline constexpr int kErrTableNotFound = 3078;     // the query could not be run
inline constexpr int kErrNotADatabase = 3343;      // the file is no database
// The engine's texts for the first two.
inline constexpr char kErrObjectNotSetText[] = "Object variable or With block variable not set";
inline constexpr char kErrNoCurrentRecordText[] = "No current record.";

class FormLoadSteps {
public:
    void step(const QString& label) { m_label = label; }
    const QString& label() const { return m_label; }
    // Reports a failure of the step under way.
    void fail(int number, const QString& description) const;

    static QString message(const QString& label, int number, const QString& description);

private:
    QString m_label;
};

// Reports a failure of the step of that label.
void reportLoadStepFailure(const QString& label, int number, const QString& description);

} // namespace tw
