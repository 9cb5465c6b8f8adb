/*
 * Decides whether a user may log in to a dictionary. CheckLogin reads the user's record inside one
 * read transaction and derives the password's hash only after that has ended, so the slow part
 * holds no lock on the file. A missing dd_users, an unknown user and an unusable record all leave
 * the result empty and end in the same refusal as a wrong password.
 */
#include "Login.h"

#include <optional>
#include <vector>

#include "AnsiText.h"
#include "ClientError.h"
#include "Engine.h"
#include "Pbkdf2.h"

namespace ace32 {
namespace {

// Guards against a damaged record making a login take minutes.
constexpr std::int64_t mostIterations = 10'000'000;
// Both limits are inclusive. Zero and negative counts must be stopped while still signed: cast to
// uint64_t, -1 would become 18446744073709551615 rounds.
constexpr std::int64_t leastIterations = 1;

// Holds copies, because SQLite's column memory is gone once the statement is stepped again or
// finalized.
struct StoredLogin {
    std::vector<std::uint8_t> salt;
    std::int64_t iterations;
    std::vector<std::uint8_t> hash;
};

std::vector<std::uint8_t> BlobColumn(sqlite3_stmt* statement, int column) {
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, column));
    // The size is asked after the blob, the order in which SQLite keeps the pointer valid. NULL
    // and a zero-length blob both give a null pointer and so an empty vector.
    int size = sqlite3_column_bytes(statement, column);
    return bytes != nullptr ? std::vector<std::uint8_t>(bytes, bytes + size) : std::vector<std::uint8_t>{};
}

// Asked first because preparing a query on a missing table fails, which CheckEngine would report
// as ACE_ERR_SQL instead of a refused login.
bool HasUsersTable(sqlite3* dictionary, const std::string& what) {
    sqlite::unique_statement query = PrepareStatement(
        dictionary, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'dd_users' COLLATE NOCASE", what);
    return Step(query.get(), what) == SQLITE_ROW;
}

std::optional<StoredLogin> FindUser(sqlite3* dictionary, const std::string& what, const std::string& user) {
    sqlite::unique_statement query = PrepareStatement(
        dictionary, "SELECT salt, iterations, hash FROM dd_users WHERE name = ?1 COLLATE NOCASE", what);
    // The name arrives as ANSI but is stored as UTF-8. NOCASE folds only the letters A to Z, so
    // accented letters must match in case.
    std::string utf8User = platform::AnsiToUtf8(user);
    sqlite3_bind_text(query.get(), 1, utf8User.data(), static_cast<int>(utf8User.size()), SQLITE_TRANSIENT);
    if (Step(query.get(), what) != SQLITE_ROW) return std::nullopt;
    StoredLogin login{BlobColumn(query.get(), 0), sqlite3_column_int64(query.get(), 1), BlobColumn(query.get(), 2)};
    // The length check also protects the comparison, which reads as many bytes from the stored
    // hash as the derived one has.
    if (login.iterations < leastIterations || login.iterations > mostIterations ||
        login.hash.size() != PasswordHash{}.size())
        return std::nullopt;
    return login;
}

}  // namespace

void CheckLogin(sqlite3* dictionary, const std::string& what, const std::string& user, std::string_view password) {
    std::optional<StoredLogin> stored;
    InReadTransaction(dictionary, what, [&] {
        if (HasUsersTable(dictionary, what)) stored = FindUser(dictionary, what, user);
    });
    // An unknown user costs as much time as a wrong password.
    static const StoredLogin unknownUser{std::vector<std::uint8_t>(16, 0), 4096, std::vector<std::uint8_t>(32, 0)};
    const StoredLogin& against = stored ? *stored : unknownUser;
    PasswordHash hash = DerivePasswordHash(password, against.salt, static_cast<std::uint64_t>(against.iterations));
    bool matches = EqualInConstantTime(hash.data(), against.hash.data(), hash.size());
    // Both conditions are needed: where no record was found, the comparison ran against
    // unknownUser, and its outcome must not count. Lock and engine errors have already left as
    // their own exceptions.
    if (!stored || !matches)
        throw ClientError(ACE_ERR_LOGIN_REFUSED, what + " refused the login of user " + Quoted(user));
}

}  // namespace ace32
