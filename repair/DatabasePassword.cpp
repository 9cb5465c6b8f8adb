#include "DatabasePassword.h"

#include <windows.h>
#include <wincred.h>

#include <string>

#include "UniqueAny.h"

namespace repair {
namespace {

// The secret is wiped before the system's copy of the credential is given back.
void WipeAndFreeCredential(PCREDENTIALA credential) noexcept {
    if (credential->CredentialBlob) SecureZeroMemory(credential->CredentialBlob, credential->CredentialBlobSize);
    CredFree(credential);
}
using unique_credential = platform::unique_any<platform::null_handle_traits<PCREDENTIALA, &WipeAndFreeCredential>>;

// What the administrator does about it, on Windows.
std::string HowToStore() {
    return std::string("An administrator stores it for this Windows user as the generic credential ") +
           passwordTarget + " with the command: cmdkey /generic:" + passwordTarget + " /user:" + passwordUser +
           " /pass";
}

std::string NotStored() {
    return std::string("The database password for the user ") + passwordUser + " is not stored on this computer. " +
           HowToStore();
}

std::string Unreadable() {
    return std::string("The stored database password ") + passwordTarget +
           " can't be read and must be stored again. " + HowToStore();
}

// The password as the program passes it on: in the ANSI code page. Raises
// EPasswordNotStored when a character has no form there.
platform::SecretText AnsiPassword(std::wstring_view wide) {
    if (wide.empty()) return {};
    BOOL lost = FALSE;
    int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                                     nullptr, 0, nullptr, &lost);
    if (length <= 0 || lost)
        throw EPasswordNotStored(std::string("The stored database password ") + passwordTarget +
                                 " has characters outside this computer's ANSI code page, which the database "
                                 "can't be given. Store a password without them");
    platform::SecretText ansi(static_cast<size_t>(length));
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), ansi.data(),
                        length, nullptr, &lost);
    return ansi;
}

}  // namespace

platform::SecretText ReadDatabasePassword() {
    unique_credential credential;
    if (!CredReadA(passwordTarget, CRED_TYPE_GENERIC, 0, credential.put())) throw EPasswordNotStored(NotStored());
    std::wstring_view stored(reinterpret_cast<const wchar_t*>(credential.get()->CredentialBlob),
                             credential.get()->CredentialBlobSize / sizeof(wchar_t));
    // A secret that is no whole UTF-16 text, or that holds a NUL, at which the login would
    // cut it, is not the password that was meant to be stored.
    if (credential.get()->CredentialBlobSize % sizeof(wchar_t) != 0 || stored.find(L'\0') != stored.npos)
        throw EPasswordNotStored(Unreadable());
    return AnsiPassword(stored);
}

void StoreDatabasePassword(std::wstring_view password) {
    CREDENTIALA credential{};
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = const_cast<char*>(passwordTarget);
    credential.UserName = const_cast<char*>(passwordUser);
    credential.CredentialBlobSize = static_cast<DWORD>(password.size() * sizeof(wchar_t));
    credential.CredentialBlob = reinterpret_cast<BYTE*>(const_cast<wchar_t*>(password.data()));
    credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
    if (!CredWriteA(&credential, 0))
        throw ECredentialError("The database password could not be stored (system error " +
                               std::to_string(GetLastError()) + ")");
}

}  // namespace repair
