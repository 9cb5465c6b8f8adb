#pragma once
// Owners of the SQLite engine's handles, for the client and for all that opens the
// engine's files directly (the installation maker, the bare-engine benchmark, tests).

#include <sqlite3.h>

#include "UniqueAny.h"

namespace sqlite {

namespace detail {
inline void CloseDatabase(sqlite3* database) noexcept { sqlite3_close_v2(database); }
inline void FinalizeStatement(sqlite3_stmt* statement) noexcept { sqlite3_finalize(statement); }
}  // namespace detail

// A connection from sqlite3_open_v2, which hands one out even when opening fails.
using unique_database = platform::unique_any<platform::null_handle_traits<sqlite3*, &detail::CloseDatabase>>;
using unique_statement = platform::unique_any<platform::null_handle_traits<sqlite3_stmt*, &detail::FinalizeStatement>>;

}  // namespace sqlite
