#pragma once
// A list of text lines that tells its owner of every change.

#include <string>
#include <vector>

#include "Classes.h"

namespace classlib {

class TStrings : public TObject {
public:
    const char* ClassName() const noexcept override { return "TStrings"; }

    // Empties the list; a change only when it held lines.
    void Clear();
    // Appends line as the new last line.
    void Add(std::string line);
    // Replaces every line at once, as one change.
    void Assign(std::vector<std::string> lines);

    // The number of lines.
    int Count() const noexcept { return static_cast<int>(lines_.size()); }
    // The line at 0-based index, which must be below Count().
    const std::string& operator[](int index) const { return lines_.at(static_cast<size_t>(index)); }
    // The lines joined, each one followed by CR LF, the last one too.
    std::string Text() const;

    // Called after each change with the list as sender; empty for none.
    TNotifyEvent OnChange;

private:
    void Changed();

    std::vector<std::string> lines_;
};

}  // namespace classlib
