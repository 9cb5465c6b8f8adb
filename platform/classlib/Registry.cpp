#include "Registry.h"

#include <algorithm>
#include <optional>

#include "AnsiText.h"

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

    // The value is read in UTF-16 and converted here exactly: the registry's own ANSI form of
    // a letter that the code page lacks is a look-alike, which can name another directory.
    const std::wstring wideName = platform::AnsiToWide(name);
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (RegQueryValueExW(sectionKey.get(), wideName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        size == 0)
        return defaultValue;

    std::wstring data((size + 1) / sizeof(wchar_t), L'\0');
    size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    // The value may have changed since its size was taken; a value grown or gone fails here.
    if (RegQueryValueExW(sectionKey.get(), wideName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                         &size) != ERROR_SUCCESS)
        throw ERegistryException("Failed to get data for '" + name + "'");
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        throw ERegistryException("Invalid data type for '" + name + "'");
    data.resize(std::min<std::size_t>(size / sizeof(wchar_t), data.size()));
    data.resize(std::min(data.find(L'\0'), data.size()));
    if (std::optional<std::string> text = platform::WideToAnsi(data)) return *text;
    throw ERegistryException("The text of '" + name + "'" + platform::NotInCodePage() + ": '" +
                             platform::ShownInAnsi(data) + "'");
}

}  // namespace classlib
