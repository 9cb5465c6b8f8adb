#pragma once
// What the client library's tests share: the last error text, connecting, opening and
// reading a whole table, through the client's own handle owners.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AceHandles.h"
#include "ace32.h"

namespace ace32_test {

using ace32::unique_connection;
using ace32::unique_statement;
using ace32::unique_table;

inline constexpr uint32_t localAndRemote = ACE_SERVER_LOCAL | ACE_SERVER_REMOTE;

inline std::string LastErrorText() {
    char text[1024];
    AceGetLastErrorText(text, sizeof text);
    return text;
}

// Connects, failing the test with the client's text when that fails.
inline unique_connection Connect(const std::string& path, const char* user = "VadoDaze",
                                 const char* password = "secret") {
    unique_connection connection;
    EXPECT_EQ(AceConnect(path.c_str(), user, password, localAndRemote, connection.put()), ACE_OK) << LastErrorText();
    return connection;
}

inline unique_table OpenTable(ace_connection* connection, const std::string& name) {
    unique_table table;
    EXPECT_EQ(AceOpenTable(connection, name.c_str(), ACE_TABLE_DEFAULT, table.put()), ACE_OK) << LastErrorText();
    return table;
}

inline std::string Text(ace_table* table, uint32_t column) {
    char text[512];
    uint32_t length = 0;
    EXPECT_EQ(AceGetText(table, column, text, sizeof text, &length), ACE_OK) << LastErrorText();
    return std::string(text, length);
}

// Every record's values as text, in the table's order from its first record.
inline std::vector<std::vector<std::string>> ReadAll(ace_table* table) {
    std::vector<std::vector<std::string>> records;
    uint32_t count = 0;
    AceGetFieldCount(table, &count);
    EXPECT_EQ(AceGotoFirst(table), ACE_OK) << LastErrorText();
    for (int atEnd = 0; AceAtEnd(table, &atEnd) == ACE_OK && !atEnd; AceGotoNext(table)) {
        std::vector<std::string>& record = records.emplace_back();
        for (uint32_t i = 0; i < count; ++i) record.push_back(Text(table, i));
    }
    return records;
}

}  // namespace ace32_test
