#pragma once
// The database password, a setting of the installation: the Windows Credential Manager's
// generic credential "Zizuzadu/VadoDaze" for the user "VadoDaze", its secret the password
// in UTF-16, as cmdkey /generic:Zizuzadu/VadoDaze /user:VadoDaze /pass stores it. The
// program never holds it in its code, shows it or writes it anywhere.

#include <string_view>

#include "SecretText.h"
#include "SysUtils.h"

namespace repair {

inline constexpr const char* passwordTarget = "Zizuzadu/VadoDaze";
inline constexpr const char* passwordUser = "VadoDaze";

using classlib::Exception;
// The credential can't be stored.
CLASSLIB_DECLARE_EXCEPTION(ECredentialError, Exception);
// No password the database can be given is stored: the message says which setting it
// is and how an administrator stores it.
CLASSLIB_DECLARE_EXCEPTION(EPasswordNotStored, Exception);

// The password stored for the current user now, in the ANSI code page. Raises
// EPasswordNotStored when none is stored, when what is stored is no whole UTF-16 text or
// holds a NUL, or when it can't be written in that code page; the message says what is
// wrong with which setting and how an administrator stores it.
platform::SecretText ReadDatabasePassword();

// Stores password as the credential for the current user, replacing one stored before.
// Raises ECredentialError with the system's reason.
void StoreDatabasePassword(std::wstring_view password);

}  // namespace repair
