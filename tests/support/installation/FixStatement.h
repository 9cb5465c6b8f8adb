#pragma once
// The fix statement as the repair window writes it into its query, line by line, for the
// states of its two boxes.

#include <string>
#include <vector>

namespace installation {

// The boxes of the repair window that choose the statement.
struct FixChoices {
    bool changeFalseToTrue = false;         // "Change False to True"
    bool includeOutsideLabCharges = false;  // "Include Outside Lab Charges"
};

// The statement's three lines: what it sets, which flags, which types.
inline std::vector<std::string> FixStatementLines(FixChoices choices) {
    return {"Update MWPRO Set [Bill_Patient] = True Where",
            choices.changeFalseToTrue ? "([Bill_Patient] is null or [Bill_Patient] = False)" : "[Bill_Patient] is null",
            choices.includeOutsideLabCharges ? "and (Position([Type] in 'ABCDGH') > 0)"
                                             : "and (Position([Type] in 'ABCGH') > 0)"};
}

// The statement's text as the query hands it to the client: each line ended by CR LF.
inline std::string FixStatementText(FixChoices choices) {
    std::string text;
    for (const std::string& line : FixStatementLines(choices)) text += line + "\r\n";
    return text;
}

}  // namespace installation
