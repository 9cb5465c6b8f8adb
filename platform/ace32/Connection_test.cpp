#include <gtest/gtest.h>

#include "AceTestSupport.h"
#include "Installation.h"
#include "TempFolder.h"

using namespace ace32_test;
using installation::TempFolder;

namespace {

TEST(Connection, DirectoryConnectionOpensItsFreeTables) {
    TempFolder folder("ace-dir");
    installation::MakeRoot(folder.Path(), {"C:\\DATA\\ONE\\", std::nullopt, "two  "});
    unique_connection connection = Connect(folder.Path(), nullptr, nullptr);
    int isDictionary = -1;
    ASSERT_EQ(AceIsDictionaryConnection(connection.get(), &isDictionary), ACE_OK);
    EXPECT_EQ(isDictionary, 0);
    unique_table table = OpenTable(connection.get(), "mwdblist");
    ASSERT_TRUE(table);
    char name[64];
    ace_field_kind kind{};
    ASSERT_EQ(AceGetFieldInfo(table.get(), 0, name, sizeof name, &kind), ACE_OK);
    EXPECT_STREQ(name, "Data Path");
    EXPECT_EQ(kind, ACE_FIELD_CHARACTER);
    using Rows = std::vector<std::vector<std::string>>;
    EXPECT_EQ(ReadAll(table.get()), (Rows{{"C:\\DATA\\ONE\\"}, {""}, {"two  "}}));
}

TEST(Connection, DictionaryConnectionLogsIn) {
    TempFolder folder("ace-dict");
    std::string dictionary = installation::MakeDatabase(folder.Path(), {});
    unique_connection connection = Connect(folder / "mwddf.add", "vadodaze", "secret");
    int isDictionary = -1;
    ASSERT_EQ(AceIsDictionaryConnection(connection.get(), &isDictionary), ACE_OK);
    EXPECT_EQ(isDictionary, 1);
    unique_table options = OpenTable(connection.get(), "MWOPT");
    int64_t version = 0;
    ASSERT_EQ(AceGetInteger(options.get(), 0, &version), ACE_OK) << LastErrorText();
    EXPECT_EQ(version, 28);
}

}  // namespace
