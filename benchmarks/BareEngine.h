#pragma once
// The least that the repair run's work takes: each dictionary opened with the engine
// directly and the fix statement, in the engine's own words, executed once.

#include <string>
#include <vector>

#include "Measurement.h"
#include "installation/FixStatement.h"

namespace benchmark {

// The fix statement of a run with both check boxes as the window opens (unchecked), as
// the engine takes it: the last line's Position([Type] in 'ABCGH') written as
// instr('ABCGH', [Type]).
inline const std::string bareFixStatement = [] {
    std::vector<std::string> lines = installation::FixStatementLines({});
    return lines[0] + "\r\n" + lines[1] + "\r\n" + "and (instr('ABCGH', [Type]) > 0)\r\n";
}();

// Opens each dictionary file, executes statement in it and closes it again; throws
// std::runtime_error with the engine's message when one fails.
void RunBareEngine(const std::vector<std::string>& dictionaries, const std::string& statement = bareFixStatement);

// Times RunBareEngine with the fix statement over the dictionaries, in this process.
Measurement MeasureBareEngine(const std::vector<std::string>& dictionaries);

}  // namespace benchmark
