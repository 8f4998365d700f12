#pragma once
// The toolbox tabs load in labelled steps; a step that fails is reported in
// one message and the load goes on with the next step.
#include <QString>

namespace tw {

// The error numbers the steps report, as the database engine numbered them.
namespace loaderror {
inline constexpr int kObjectNotSet = 91;   // the step needs one that failed
inline constexpr int kNoCurrentRecord = 3021;
inline constexpr int kFileNotFound = 3024;
inline constexpr int kTableMissing = 3078;
inline constexpr int kNotADatabase = 3343;
} // namespace loaderror

// "Error in Form_Load '<label>': <number> - <description>" with an OK button.
void reportLoadStepFailure(const QString& label, int number, const QString& description);

} // namespace tw
