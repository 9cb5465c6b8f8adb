#pragma once
// Owners of the client's handles, for its C++ callers: each handle is closed through the
// client when its owner goes. The owners of a connection's tables and statements must go
// before the connection's: disconnecting invalidates them.

#include "UniqueAny.h"
#include "ace32.h"

namespace ace32 {

namespace detail {
inline void Disconnect(ace_connection* connection) noexcept { AceDisconnect(connection); }
inline void CloseTable(ace_table* table) noexcept { AceCloseTable(table); }
inline void CloseStatement(ace_statement* statement) noexcept { AceCloseStatement(statement); }
}  // namespace detail

using unique_connection = platform::unique_any<platform::null_handle_traits<ace_connection*, &detail::Disconnect>>;
using unique_table = platform::unique_any<platform::null_handle_traits<ace_table*, &detail::CloseTable>>;
using unique_statement = platform::unique_any<platform::null_handle_traits<ace_statement*, &detail::CloseStatement>>;

}  // namespace ace32
