// Connections: a directory of free tables, or a data dictionary with a login.

#include <windows.h>

#include <cstring>
#include <memory>

#include "AnsiText.h"
#include "ClientError.h"
#include "Handles.h"
#include "Login.h"

using namespace ace32;

namespace {

// Only a to z are raised, so "data.Add" matches whatever the locale. The length check comes first
// because size() - 4 would wrap round on a shorter path and make substr throw.
bool EndsWithDictionaryExtension(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ending = path.substr(path.size() - 4);
    for (char& c : ending)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return ending == ".ADD";
}

// The full path, made in UTF-16: the ANSI form of a current directory that the code page
// can't hold would name another directory, or none.
std::string AbsolutePath(const std::string& path) {
    std::wstring wide = platform::AnsiToWide(path);
    // Asked without a buffer, the call returns the size including the final NUL; the second call
    // returns the length without it. For C:\data that is 8, then 7.
    DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    std::wstring absolute(size, L'\0');
    DWORD length = size == 0 ? 0 : GetFullPathNameW(wide.c_str(), size, absolute.data(), nullptr);
    // A length not below size means that the buffer was too small after all, as when the current
    // directory changed between the two calls.
    if (length == 0 || length >= size)
        throw ClientError(ACE_ERR_NOT_FOUND, "the connect path " + Quoted(path) + " is not a valid path");
    absolute.resize(length);
    // An empty result means that the code page can't hold the path, which is reported with the
    // full path in a form that can be shown.
    if (std::optional<std::string> ansi = platform::WideToAnsi(absolute)) return *ansi;
    throw ClientError(ACE_ERR_CODE_PAGE, "the connect path " + Quoted(path) + " stands for " +
                                             Quoted(platform::ShownInAnsi(absolute)) + ", which" +
                                             platform::NotInCodePage());
}

// INVALID_FILE_ATTRIBUTES when nothing can be found at the path.
DWORD AttributesOf(const std::string& path) { return GetFileAttributesA(path.c_str()); }

// The file's existence is settled before it is opened, so a missing file or a directory gets
// ACE_ERR_NOT_FOUND. The connection is handed out only after CheckLogin returns; if a step throws,
// the unique_ptr frees it.
std::unique_ptr<ace_connection> ConnectDictionary(const std::string& path, const char* user, const char* password) {
    auto connection = std::make_unique<ace_connection>();
    connection->isDictionary = true;
    connection->path = path;
    std::string what = "the data dictionary " + Quoted(path);
    DWORD attributes = AttributesOf(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw ClientError(ACE_ERR_NOT_FOUND, what + " does not exist");
    connection->database = OpenDatabaseFile(path, what);
    CheckLogin(connection->database.get(), what, user != nullptr ? user : "", password != nullptr ? password : "");
    return connection;
}

// Opens no database here: the connection just records a directory that exists.
std::unique_ptr<ace_connection> ConnectDirectory(const std::string& path) {
    DWORD attributes = AttributesOf(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw ClientError(ACE_ERR_NOT_FOUND, "the directory " + Quoted(path) + " does not exist");
    auto connection = std::make_unique<ace_connection>();
    connection->path = path;
    return connection;
}

}  // namespace

extern "C" {

// Returns the whole text's length without the NUL, even when less was copied: a text of 10 bytes
// and a size of 8 give 7 bytes, a NUL and the result 10. A null buffer therefore asks for the
// length alone.
ACE_API uint32_t AceGetLastErrorText(char* buffer, uint32_t size) {
    const std::string& text = LastErrorText();
    if (buffer != nullptr && size > 0) {
        size_t copied = text.size() < size ? text.size() : size - 1;
        std::memcpy(buffer, text.data(), copied);
        buffer[copied] = '\0';
    }
    return static_cast<uint32_t>(text.size());
}

ACE_API ace_result AceSetBusyTimeout(uint32_t milliseconds) {
    return Guarded([&] { SetBusyTimeoutMilliseconds(milliseconds); });
}

// The result is set to null before the remaining checks, so after a later failure the caller holds
// no stale pointer. On success the caller owns the connection and gives it back through
// AceDisconnect.
ACE_API ace_result AceConnect(const char* connect_path, const char* user, const char* password,
                              uint32_t server_types, ace_connection** connection) {
    return Guarded([&] {
        if (connect_path == nullptr || connection == nullptr)
            throw ClientError(ACE_ERR_INVALID_ARGUMENT, "AceConnect needs a connect path and a place for the connection");
        *connection = nullptr;
        // Other bits in the mask don't matter as long as the local one is set.
        if ((server_types & ACE_SERVER_LOCAL) == 0)
            throw ClientError(ACE_ERR_SERVER_TYPE,
                              "the allowed server types leave out the local server, the only one this client provides");
        // The bound keeps the read within ACE_MAX_PATH_LENGTH bytes when no NUL comes earlier.
        std::string path(connect_path, strnlen(connect_path, ACE_MAX_PATH_LENGTH));
        if (path.empty()) throw ClientError(ACE_ERR_INVALID_ARGUMENT, "no connect path was given");
        // The ending alone chooses the kind of connection, so a directory whose name ends in .add
        // is treated as a dictionary and refused.
        std::string absolute = AbsolutePath(path);
        *connection = (EndsWithDictionaryExtension(path) ? ConnectDictionary(absolute, user, password)
                                                         : ConnectDirectory(absolute))
                          .release();
    });
}

// Deleting null does nothing, so a null connection gives ACE_OK.
ACE_API ace_result AceDisconnect(ace_connection* connection) {
    return Guarded([&] { delete connection; });
}

ACE_API ace_result AceIsDictionaryConnection(ace_connection* connection, int* is_dictionary) {
    return Guarded([&] {
        if (connection == nullptr || is_dictionary == nullptr)
            throw ClientError(ACE_ERR_INVALID_ARGUMENT, "AceIsDictionaryConnection needs a connection and a result");
        *is_dictionary = connection->isDictionary ? 1 : 0;
    });
}

}  // extern "C"
