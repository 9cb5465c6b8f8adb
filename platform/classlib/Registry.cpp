#include "Registry.h"

#include <algorithm>

namespace classlib {

TRegIniFile::TRegIniFile(const std::string& fileName) : access_(KEY_ALL_ACCESS) {
    // A key that can be neither opened nor created leaves the object without one, and
    // every read then gives its default.
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, fileName.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        access_, nullptr, &key, nullptr) == ERROR_SUCCESS)
        currentKey_.reset(key);
}

std::string TRegIniFile::ReadString(const std::string& section, const std::string& name,
                                    const std::string& defaultValue) const {
    if (!currentKey_) return defaultValue;
    HKEY opened = nullptr;
    if (RegOpenKeyExA(currentKey_.get(), section.c_str(), 0, access_, &opened) != ERROR_SUCCESS)
        return defaultValue;
    const platform::unique_hkey sectionKey(opened);

    DWORD type = REG_NONE;
    DWORD size = 0;
    if (RegQueryValueExA(sectionKey.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        size == 0)
        return defaultValue;

    std::string data(size, '\0');
    // The value may have changed since its size was taken; a value grown or gone fails here.
    if (RegQueryValueExA(sectionKey.get(), name.c_str(), nullptr, &type,
                         reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS)
        throw ERegistryException("Failed to get data for '" + name + "'");
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        throw ERegistryException("Invalid data type for '" + name + "'");
    data.resize(std::min<std::size_t>(size, data.size()));
    return data.substr(0, data.find('\0'));
}

}  // namespace classlib
