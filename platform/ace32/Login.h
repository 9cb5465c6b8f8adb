#pragma once
// The login to a data dictionary, checked against its table dd_users.

#include <sqlite3.h>

#include <string>
#include <string_view>

namespace ace32 {

// Returns when the dictionary's dd_users holds the user (name compared without regard
// to case) and the password's PBKDF2-HMAC-SHA256 hash matches; throws ClientError
// ACE_ERR_LOGIN_REFUSED otherwise, naming the user and never the password. A
// dictionary without dd_users refuses every login. what names the dictionary; the
// password is read where it lies, never copied.
void CheckLogin(sqlite3* dictionary, const std::string& what, const std::string& user, std::string_view password);

}  // namespace ace32
