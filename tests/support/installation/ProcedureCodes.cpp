/*
 * Generates the sample rows and computes in memory what the fix statement should make of them, so
 * that rows read from a database can be compared with the result.
 */
#include "ProcedureCodes.h"

#include <optional>
#include <string>

namespace installation {

// Eight types by three flags give 24 rows, the flag changing fastest: P1 is A with null, P2 is A
// with False, P24 is the null type with True.
std::vector<Procedure> EveryKindOfProcedure() {
    std::vector<Procedure> procedures;
    const std::optional<std::string> types[] = {"A", "B", "C", "D", "G", "H", "X", std::nullopt};
    const std::optional<bool> flags[] = {std::nullopt, false, true};
    for (const auto& type : types)
        for (const auto& flag : flags) procedures.push_back({"P" + std::to_string(procedures.size() + 1), type, flag});
    return procedures;
}

std::vector<Procedure> Fixed(std::vector<Procedure> procedures, FixChoices choices) {
    const std::string letters = choices.includeOutsideLabCharges ? "ABCDGH" : "ABCGH";
    for (Procedure& procedure : procedures) {
        bool flagMatches = !procedure.billPatient || (choices.changeFalseToTrue && !*procedure.billPatient);
        // A substring search, so "BC" matches and so does an empty type; a null type never does.
        bool typeMatches = procedure.type && letters.find(*procedure.type) != std::string::npos;
        if (flagMatches && typeMatches) procedure.billPatient = true;
    }
    return procedures;
}

}  // namespace installation
