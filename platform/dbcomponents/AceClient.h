#pragma once
// The edge between the components and the database client ACE32.DLL: owners for the
// client's handles and the client's error text.

#include <string>

#include "UniqueAny.h"
#include "ace32.h"

namespace dbcomponents {

namespace detail {
inline void DisconnectClient(ace_connection* connection) noexcept { AceDisconnect(connection); }
inline void CloseClientTable(ace_table* table) noexcept { AceCloseTable(table); }
inline void CloseClientStatement(ace_statement* statement) noexcept { AceCloseStatement(statement); }
}  // namespace detail

using AceConnectionHandle =
    platform::unique_any<platform::null_handle_traits<ace_connection*, &detail::DisconnectClient>>;
using AceTableHandle =
    platform::unique_any<platform::null_handle_traits<ace_table*, &detail::CloseClientTable>>;
using AceStatementHandle =
    platform::unique_any<platform::null_handle_traits<ace_statement*, &detail::CloseClientStatement>>;

// The client's text for the calling thread's last error.
std::string AceErrorText();

}  // namespace dbcomponents
