#include "Quorvane.h"

#include "Registry.h"
#include "SysUtils.h"

std::string GetRootDataPath() {
    const classlib::TRegIniFile registry("Software");
    return registry.ReadString("Zizuzadu", "Root Data Path", "");
}

std::string NormalizeDataPath(std::string path) {
    // Only the last byte is examined, so the second byte of a double-byte character that
    // happens to be 0x5C counts as the backslash.
    if (!path.empty() && path.back() != '\\') path += '\\';
    return classlib::UpperCase(path);
}
