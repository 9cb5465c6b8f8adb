#include "Registry.h"

#include <gtest/gtest.h>

#include <functional>

#include "RegistryTestSupport.h"

using namespace std::string_literals;

namespace {

// A key of these tests' own, so that they share nothing with other tests of the prefix.
const std::string kKey = "Software\\RegistryReaderTest";

class RegistryReader : public ::testing::Test {
protected:
    void SetUp() override { registry_test::DeleteKey(HKEY_CURRENT_USER, kKey); }
    void TearDown() override { registry_test::DeleteKey(HKEY_CURRENT_USER, kKey); }
};

TEST_F(RegistryReader, CreatesItsKeyEmptyWhenMissing) {
    const classlib::TRegIniFile registry(kKey);
    EXPECT_TRUE(registry_test::KeyExists(HKEY_CURRENT_USER, kKey));
    EXPECT_TRUE(registry_test::KeyIsEmpty(HKEY_CURRENT_USER, kKey));
}

TEST_F(RegistryReader, ReadsTheSectionBelowItsOwnKey) {
    registry_test::SetValue(HKEY_CURRENT_USER, kKey + "\\Paths", "Backup Path", REG_SZ, "d:\\backup\0"s);
    const classlib::TRegIniFile registry(kKey);
    EXPECT_EQ(registry.ReadString("Paths", "Backup Path", "fallback"), "d:\\backup");
}

TEST_F(RegistryReader, GivesTheDefaultWhereThereIsNothingToRead) {
    const struct {
        const char* what;
        std::function<void()> layOut;
    } cases[] = {
        {"no section", [] { registry_test::SetValue(HKEY_CURRENT_USER, kKey, "Other", REG_SZ, "x\0"s); }},
        {"no such value", [] { registry_test::SetValue(HKEY_CURRENT_USER, kKey + "\\Paths", "Other", REG_SZ, "x\0"s); }},
        {"a value without data", [] { registry_test::SetValue(HKEY_CURRENT_USER, kKey + "\\Paths", "Backup Path", REG_SZ, ""); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        registry_test::DeleteKey(HKEY_CURRENT_USER, kKey);
        c.layOut();
        const classlib::TRegIniFile registry(kKey);
        EXPECT_EQ(registry.ReadString("Paths", "Backup Path", "fallback"), "fallback");
    }
}

TEST_F(RegistryReader, NamesTheValueInItsError) {
    registry_test::SetValue(HKEY_CURRENT_USER, kKey + "\\Paths", "Backup Path", REG_DWORD, "\x01\0\0\0"s);
    const classlib::TRegIniFile registry(kKey);
    try {
        registry.ReadString("Paths", "Backup Path", "fallback");
        FAIL() << "read a REG_DWORD value as text";
    } catch (const classlib::Exception& error) {
        EXPECT_STREQ(error.ClassName(), "ERegistryException");
        EXPECT_EQ(error.Message(), "Invalid data type for 'Backup Path'");
    }
}

}  // namespace
