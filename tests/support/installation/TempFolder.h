#pragma once
// A folder of a test's own under %TEMP%, removed with everything in it at the end.

#include <string>

namespace installation {

class TempFolder {
public:
    // Creates a new, empty folder whose name starts with prefix.
    explicit TempFolder(const std::string& prefix = "test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's absolute path, without a trailing backslash.
    const std::string& Path() const noexcept { return path_; }
    // Path() + "\" + name.
    std::string operator/(const std::string& name) const { return path_ + "\\" + name; }

private:
    std::string path_;
};

}  // namespace installation
