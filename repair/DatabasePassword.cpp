#include "DatabasePassword.h"

#include <windows.h>
#include <wincred.h>

#include "UniqueAny.h"

namespace repair {
namespace {

void FreeCredential(PCREDENTIALA credential) noexcept { CredFree(credential); }
using unique_credential = platform::unique_any<platform::null_handle_traits<PCREDENTIALA, &FreeCredential>>;

const std::string howToStore =
    "An administrator stores it for this Windows user as the generic credential Zizuzadu/VadoDaze, on "
    "Windows with the command: cmdkey /generic:Zizuzadu/VadoDaze /user:VadoDaze /pass (under Wine with "
    "StoreDatabasePassword.exe, which reads it from standard input)";
const std::string notStored =
    "The database password for the user VadoDaze is not stored on this computer. " + howToStore;
const std::string unreadable =
    "The stored database password Zizuzadu/VadoDaze can't be read and must be stored again. " + howToStore;

// The password as the program passes it on: in the ANSI code page. False when a
// character has no form there.
bool AnsiPassword(std::wstring_view wide, std::string& ansi) {
    if (wide.empty()) return true;
    BOOL lost = FALSE;
    int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                                     nullptr, 0, nullptr, &lost);
    if (length <= 0 || lost) return false;
    ansi.resize(static_cast<size_t>(length));
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), ansi.data(),
                        length, nullptr, &lost);
    return true;
}

}  // namespace

void ApplyDatabasePassword(dbcomponents::TAdsConnection& connection) {
    unique_credential credential;
    if (!CredReadA(passwordTarget, CRED_TYPE_GENERIC, 0, credential.put())) {
        connection.SetPasswordMissing(notStored);
        return;
    }
    std::wstring_view stored(reinterpret_cast<const wchar_t*>(credential.get()->CredentialBlob),
                             credential.get()->CredentialBlobSize / sizeof(wchar_t));
    // A secret that is no whole UTF-16 text, or that holds a NUL, at which the login would
    // cut it, is not the password that was meant to be stored.
    if (credential.get()->CredentialBlobSize % sizeof(wchar_t) != 0 || stored.find(L'\0') != stored.npos) {
        connection.SetPasswordMissing(unreadable);
        return;
    }
    std::string password;
    if (!AnsiPassword(stored, password)) {
        connection.SetPasswordMissing(
            "The stored database password Zizuzadu/VadoDaze has characters outside this computer's "
            "ANSI code page, which the database can't be given. Store a password without them");
        return;
    }
    connection.SetPassword(std::move(password));
    SecureZeroMemory(credential.get()->CredentialBlob, credential.get()->CredentialBlobSize);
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
