#pragma once
// What the registry tests need to lay out keys and values in the test prefix's registry
// with the system's own calls. Failures throw std::runtime_error naming the call.

#include <windows.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "WinHandles.h"

namespace registry_test {

inline void Check(LONG status, const std::string& what) {
    if (status != ERROR_SUCCESS) throw std::runtime_error(what + " failed with " + std::to_string(status));
}

// Stores value name of root\keyPath, creating the key, with the type and raw bytes given.
inline void SetValue(HKEY root, const std::string& keyPath, const std::string& name, DWORD type,
                     std::string_view data) {
    platform::unique_hkey key;
    Check(RegCreateKeyExA(root, keyPath.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.put(), nullptr),
          "creating " + keyPath);
    Check(RegSetValueExA(key.get(), name.c_str(), 0, type, reinterpret_cast<const BYTE*>(data.data()),
                         static_cast<DWORD>(data.size())),
          "setting " + name);
}

// True when root\keyPath can be opened for reading.
inline bool KeyExists(HKEY root, const std::string& keyPath) {
    platform::unique_hkey key;
    return RegOpenKeyExA(root, keyPath.c_str(), 0, KEY_READ, key.put()) == ERROR_SUCCESS;
}

// True when root\keyPath has neither sub-keys nor values.
inline bool KeyIsEmpty(HKEY root, const std::string& keyPath) {
    platform::unique_hkey key;
    Check(RegOpenKeyExA(root, keyPath.c_str(), 0, KEY_READ, key.put()), "opening " + keyPath);
    DWORD subKeys = 0, values = 0;
    Check(RegQueryInfoKeyA(key.get(), nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values,
                           nullptr, nullptr, nullptr, nullptr),
          "querying " + keyPath);
    return subKeys == 0 && values == 0;
}

// Replaces the key's access list; a null list grants everyone everything.
inline void SetAccessList(HKEY root, const std::string& keyPath, PACL accessList) {
    platform::unique_hkey key;
    Check(RegOpenKeyExA(root, keyPath.c_str(), 0, WRITE_DAC, key.put()), "opening " + keyPath);
    SECURITY_DESCRIPTOR descriptor;
    InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
    SetSecurityDescriptorDacl(&descriptor, TRUE, accessList, FALSE);
    Check(RegSetKeySecurity(key.get(), DACL_SECURITY_INFORMATION, &descriptor), "securing " + keyPath);
}

// Leaves root\keyPath readable by everyone and nothing more.
inline void RestrictToReading(HKEY root, const std::string& keyPath) {
    BYTE everyone[SECURITY_MAX_SID_SIZE];
    DWORD sidSize = sizeof everyone;
    if (!CreateWellKnownSid(WinWorldSid, nullptr, everyone, &sidSize))
        throw std::runtime_error("CreateWellKnownSid failed");
    alignas(DWORD) BYTE list[256];
    auto* accessList = reinterpret_cast<PACL>(list);
    if (!InitializeAcl(accessList, sizeof list, ACL_REVISION) ||
        !AddAccessAllowedAce(accessList, ACL_REVISION, KEY_READ, everyone))
        throw std::runtime_error("building the access list failed");
    SetAccessList(root, keyPath, accessList);
}

// Deletes root\keyPath and everything below it, whatever its access list; nothing when missing.
inline void DeleteKey(HKEY root, const std::string& keyPath) {
    if (!KeyExists(root, keyPath)) return;
    SetAccessList(root, keyPath, nullptr);
    Check(RegDeleteTreeA(root, keyPath.c_str()), "deleting " + keyPath);
}

}  // namespace registry_test
