#pragma once
// The billing system's root data path as the current user's registry records it:
// HKEY_CURRENT_USER\Software\Zizuzadu, value "Root Data Path". Failures throw
// std::runtime_error naming the call.

#include <windows.h>

#include <string>

#include "registry/RegistryTestSupport.h"

namespace registry_test {

// Records the value with a type and data, exactly these bytes, of the caller's choosing.
inline void RecordRootDataPath(DWORD type, const std::string& data) {
    SetValue(HKEY_CURRENT_USER, "Software\\Zizuzadu", "Root Data Path", type, data);
}

// Records the value as REG_SZ holding path.
inline void RecordRootDataPath(const std::string& path) {
    RecordRootDataPath(REG_SZ, std::string(path.c_str(), path.size() + 1));
}

}  // namespace registry_test
