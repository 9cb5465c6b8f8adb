// A user whose registry has no usable key "Software". These tests remove or lock that
// key, which every other program of the prefix relies on, so they run only in a copy of
// the test prefix of their own (tools/in-prefix-copy).
#include "Quorvane.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "registry/RegistryTestSupport.h"

using namespace std::string_literals;

namespace {

class NewUser : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("WINE_PREFIX_COPY"))
            FAIL() << "would change HKEY_CURRENT_USER\\Software of a shared prefix; run through tools/in-prefix-copy";
    }
};

TEST_F(NewUser, WithoutSoftwareKeyGetsItCreatedEmpty) {
    registry_test::DeleteKey(HKEY_CURRENT_USER, "Software");
    ASSERT_FALSE(registry_test::KeyExists(HKEY_CURRENT_USER, "Software"));

    EXPECT_EQ(GetRootDataPath(), "");
    ASSERT_TRUE(registry_test::KeyExists(HKEY_CURRENT_USER, "Software"));
    EXPECT_TRUE(registry_test::KeyIsEmpty(HKEY_CURRENT_USER, "Software"));
}

TEST_F(NewUser, WithSoftwareKeyClosedToFullAccessGetsNothing) {
    // A path under Software, and one where the section would stand without it: neither is read.
    registry_test::SetValue(HKEY_CURRENT_USER, "Software\\Zizuzadu", "Root Data Path", REG_SZ, "c:\\data\0"s);
    registry_test::SetValue(HKEY_CURRENT_USER, "Zizuzadu", "Root Data Path", REG_SZ, "c:\\elsewhere\0"s);
    registry_test::RestrictToReading(HKEY_CURRENT_USER, "Software");

    EXPECT_EQ(GetRootDataPath(), "");
}

}  // namespace
