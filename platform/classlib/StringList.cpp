/*
 * Holds the lines and calls OnChange only after a change is complete, so a handler that reads the
 * list sees its new content. Assign reports one change even when the new lines equal the old.
 */
#include "StringList.h"

namespace classlib {

void TStrings::Clear() {
    if (lines_.empty()) return;
    lines_.clear();
    Changed();
}

void TStrings::Add(std::string line) {
    lines_.push_back(std::move(line));
    Changed();
}

void TStrings::Assign(std::vector<std::string> lines) {
    lines_ = std::move(lines);
    Changed();
}

std::string TStrings::Text() const {
    std::string text;
    for (const std::string& line : lines_) text += line + "\r\n";
    return text;
}

void TStrings::Changed() {
    if (OnChange) OnChange(this);
}

}  // namespace classlib
