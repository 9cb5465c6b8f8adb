#pragma once
// The database password, a setting of the installation: the Windows Credential Manager's
// generic credential "Zizuzadu/VadoDaze" for the user "VadoDaze", its secret the password
// in UTF-16, as cmdkey /generic:Zizuzadu/VadoDaze /user:VadoDaze /pass stores it. The
// program never holds it in its code, shows it or writes it anywhere.

#include <string>
#include <string_view>

#include "AdsConnection.h"
#include "SysUtils.h"

namespace repair {

inline constexpr const char* passwordTarget = "Zizuzadu/VadoDaze";
inline constexpr const char* passwordUser = "VadoDaze";

// The credential can't be stored.
using classlib::Exception;
CLASSLIB_DECLARE_EXCEPTION(ECredentialError, Exception);

// Places the stored password in connection's Password. When none is stored, when what is
// stored is no whole UTF-16 text or holds a NUL, or when it can't be written in the ANSI
// code page, tells connection that the setting is missing, with a message that says what
// is wrong with which setting and how an administrator stores it.
void ApplyDatabasePassword(dbcomponents::TAdsConnection& connection);

// Stores password as the credential for the current user, replacing one stored before.
// Raises ECredentialError with the system's reason.
void StoreDatabasePassword(std::wstring_view password);

}  // namespace repair
