#pragma once
// The class library's registry reader: one key of the current user's registry read in
// the manner of an INI file, its sub-keys standing for sections and their string values
// for entries. Reads only; the one thing it may write is the key it is made for.

#include <windows.h>

#include <string>

#include "Classes.h"
#include "WinHandles.h"

namespace classlib {

// The registry refused a value that was there to be read.
CLASSLIB_DECLARE_EXCEPTION(ERegistryException, Exception);

class TRegIniFile : public TObject {
public:
    // Opens the key fileName below HKEY_CURRENT_USER for KEY_ALL_ACCESS, creating it empty
    // and persistent when missing; raises nothing when it can be neither opened nor created.
    explicit TRegIniFile(const std::string& fileName);

    // The value name of the sub-key section, up to its first NUL. The section is opened for
    // the object's access and never created; defaultValue when the object has no key, the
    // section can't be opened, or the value is missing or holds no data. Raises
    // ERegistryException "Failed to get data for 'name'" when the data can't be read,
    // "Invalid data type for 'name'" when they are neither REG_SZ nor REG_EXPAND_SZ, and
    // "The text of 'name' can't be shown in this computer's code page N: '...'" when the
    // code page has no exact form of it.
    std::string ReadString(const std::string& section, const std::string& name,
                           const std::string& defaultValue) const;

    const char* ClassName() const noexcept override { return "TRegIniFile"; }

private:
    REGSAM access_;
    platform::unique_hkey currentKey_;
};

}  // namespace classlib
