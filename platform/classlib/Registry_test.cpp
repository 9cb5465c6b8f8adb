/*
 * Runs TRegIniFile against the current user's real registry. A test plants the value it needs
 * through registry_test, constructs the reader on the same key and compares what ReadString
 * returns or throws. The fixture deletes that key before and after each test, so what an aborted
 * run left behind can't change a result.
 */
#include "Registry.h"

#include <gtest/gtest.h>

#include "registry/RegistryTestSupport.h"

using namespace std::string_literals;

namespace {

class RegistryReader : public ::testing::Test {
protected:
    void SetUp() override { registry_test::DeleteKey(HKEY_CURRENT_USER, key_); }
    void TearDown() override { registry_test::DeleteKey(HKEY_CURRENT_USER, key_); }

    // A key of each test's own, so that tests running side by side share nothing.
    const std::string key_ =
        "Software\\RegistryReaderTest-"s + testing::UnitTest::GetInstance()->current_test_info()->name();
};

TEST_F(RegistryReader, CreatesItsKeyEmptyWhenMissing) {
    const classlib::TRegIniFile registry(key_);
    EXPECT_TRUE(registry_test::KeyExists(HKEY_CURRENT_USER, key_));
    EXPECT_TRUE(registry_test::KeyIsEmpty(HKEY_CURRENT_USER, key_));
}

TEST_F(RegistryReader, ReadsTheSectionBelowItsOwnKey) {
    // The s suffix keeps the written \0 in the string, 10 bytes in all; ReadString cuts the text
    // at its first NUL and returns the 9 characters before it.
    registry_test::SetValue(HKEY_CURRENT_USER, key_ + "\\Paths", "Backup Path", REG_SZ, "d:\\backup\0"s);
    const classlib::TRegIniFile registry(key_);
    EXPECT_EQ(registry.ReadString("Paths", "Backup Path", "fallback"), "d:\\backup");
}

TEST_F(RegistryReader, GivesTheDefaultWhereThereIsNothingToRead) {
    // The three cases leave ReadString by different exits: the section can't be opened, the query
    // for the value fails, and the query succeeds but reports a size of 0.
    const struct {
        const char* what;
        std::string keyPath;
        std::string valueName;
        std::string data;
    } cases[] = {
        {"no section", key_, "Other", "x\0"s},
        {"no such value", key_ + "\\Paths", "Other", "x\0"s},
        {"a value without data", key_ + "\\Paths", "Backup Path", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once for the whole test, not for each case, so without this the values of
        // earlier cases would still be there.
        registry_test::DeleteKey(HKEY_CURRENT_USER, key_);
        registry_test::SetValue(HKEY_CURRENT_USER, c.keyPath, c.valueName, REG_SZ, c.data);
        const classlib::TRegIniFile registry(key_);
        EXPECT_EQ(registry.ReadString("Paths", "Backup Path", "fallback"), "fallback");
    }
}

TEST_F(RegistryReader, NamesTheValueInItsError) {
    // Four bytes of data get past the check for an empty value, so it is the type check after the
    // read that throws.
    registry_test::SetValue(HKEY_CURRENT_USER, key_ + "\\Paths", "Backup Path", REG_DWORD, "\x01\0\0\0"s);
    const classlib::TRegIniFile registry(key_);
    try {
        registry.ReadString("Paths", "Backup Path", "fallback");
        FAIL() << "read a REG_DWORD value as text";
    } catch (const classlib::Exception& error) {
        EXPECT_STREQ(error.ClassName(), "ERegistryException");
        EXPECT_EQ(error.Message(), "Invalid data type for 'Backup Path'");
    }
}

}  // namespace
