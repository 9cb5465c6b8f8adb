/*
 * Checks GetRootDataPath against the real registry and NormalizeDataPath against a table of byte
 * strings. The registry tests write a value under the section, call the function and compare its
 * text or its error. They share that one section in both the user's and the machine's hive, so
 * they must not run at the same time as one another, and anything stored there beforehand is
 * deleted.
 */
#include "Quorvane.h"

#include <gtest/gtest.h>

#include "Registry.h"
#include "registry/RegistryTestSupport.h"

using namespace std::string_literals;

namespace {

const std::string section = "Software\\Zizuzadu";
const std::string valueName = "Root Data Path";

class RootDataPath : public ::testing::Test {
protected:
    // Cleans up before the test as well, so that a section left behind by a run that was broken
    // off can't reach this one.
    void SetUp() override { TearDown(); }
    void TearDown() override {
        registry_test::DeleteKey(HKEY_CURRENT_USER, section);
        registry_test::DeleteKey(HKEY_LOCAL_MACHINE, section);
    }
    // Callers spell out the final NUL in data. They need an s literal for that, whose length
    // counts embedded NULs; a plain literal would end at its first one.
    static void Store(DWORD type, std::string_view data) {
        registry_test::SetValue(HKEY_CURRENT_USER, section, valueName, type, data);
    }
};

TEST_F(RootDataPath, ComesBackAsStoredForEachKindOfValue) {
    // The type matters only once there is data: a REG_DWORD of four bytes raises, an empty one
    // gives "". The accented literals are split after \xE9 because the e that follows is a
    // hexadecimal digit and would be read as part of the escape.
    const struct {
        const char* what;
        DWORD type;
        std::string data;
        std::string expected;  // the result, or the error's message where it raises
        bool raises = false;
    } cases[] = {
        {"REG_SZ, lower case, trailing blank", REG_SZ, "c:\\Zizuzadu\\data \0"s, "c:\\Zizuzadu\\data "},
        {"REG_EXPAND_SZ stays unexpanded", REG_EXPAND_SZ, "%SystemDrive%\\Zizuzadu\0"s, "%SystemDrive%\\Zizuzadu"},
        {"REG_SZ holding only its NUL", REG_SZ, "\0"s, ""},
        {"REG_SZ without any data", REG_SZ, "", ""},
        {"REG_SZ with a NUL inside", REG_SZ, "c:\\data\0d:\\other\0"s, "c:\\data"},
        {"REG_SZ without a final NUL", REG_SZ, "c:\\data", "c:\\data"},
        {"REG_SZ with accented letters", REG_SZ, "c:\\Donn\xE9""es\\\xC9t\xE9\0"s, "c:\\Donn\xE9""es\\\xC9t\xE9"},
        {"REG_DWORD", REG_DWORD, "\x01\0\0\0"s, "Invalid data type for 'Root Data Path'", true},
        {"REG_DWORD without data", REG_DWORD, "", ""},
        {"REG_MULTI_SZ, although text", REG_MULTI_SZ, "c:\\data\0\0"s, "Invalid data type for 'Root Data Path'", true},
        {"REG_MULTI_SZ without data", REG_MULTI_SZ, "", ""},
        {"REG_BINARY", REG_BINARY, "c:\\data"s, "Invalid data type for 'Root Data Path'", true},
        {"REG_BINARY without data", REG_BINARY, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Store(c.type, c.data);
        if (!c.raises) {
            EXPECT_EQ(GetRootDataPath(), c.expected);
            continue;
        }
        // Caught by hand instead of with EXPECT_THROW, so that the message can be compared and a
        // wrongly returned value shows up in the failure.
        try {
            const std::string result = GetRootDataPath();
            ADD_FAILURE() << "got " << testing::PrintToString(result) << ", expected the error " << c.expected;
        } catch (const classlib::ERegistryException& error) {
            EXPECT_EQ(error.Message(), c.expected);
        }
    }
}

// Looking for the path must leave no trace: a section created by the read would stay in the user's
// registry.
TEST_F(RootDataPath, IsEmptyWithoutSectionAndCreatesNone) {
    EXPECT_EQ(GetRootDataPath(), "");
    EXPECT_FALSE(registry_test::KeyExists(HKEY_CURRENT_USER, section));
}

TEST_F(RootDataPath, IsEmptyWithoutTheValue) {
    // The stored name begins with the wanted one, so a match by prefix would return c:\old.
    registry_test::SetValue(HKEY_CURRENT_USER, section, "Root Data Path Old", REG_SZ, "c:\\old\0"s);
    EXPECT_EQ(GetRootDataPath(), "");
}

TEST_F(RootDataPath, IsEmptyWhenTheSectionMayOnlyBeRead) {
    Store(REG_SZ, "c:\\data\0"s);
    registry_test::RestrictToReading(HKEY_CURRENT_USER, section);
    platform::unique_hkey probe;
    // Proves that the restriction took hold and that it is the right one: full access is refused
    // while reading still works. Otherwise the empty result below could come from a section that
    // can't be opened at all.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, section.c_str(), 0, KEY_ALL_ACCESS, probe.put()),
              ERROR_ACCESS_DENIED) << "the section can still be opened for full access";
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, section.c_str(), 0, KEY_READ, probe.put()), ERROR_SUCCESS);

    EXPECT_EQ(GetRootDataPath(), "");
}

// Checked first with the machine's value alone, which rules out a fallback to it, then with both
// present.
TEST_F(RootDataPath, NeverReadsTheMachineWideRoot) {
    registry_test::SetValue(HKEY_LOCAL_MACHINE, section, valueName, REG_SZ, "d:\\machine\0"s);
    EXPECT_EQ(GetRootDataPath(), "");
    Store(REG_SZ, "c:\\user\0"s);
    EXPECT_EQ(GetRootDataPath(), "c:\\user");
}

// Fails if the path were kept from the first call.
TEST_F(RootDataPath, SeesAChangeBetweenTwoCalls) {
    Store(REG_SZ, "c:\\before\0"s);
    EXPECT_EQ(GetRootDataPath(), "c:\\before");
    Store(REG_SZ, "c:\\after\0"s);
    EXPECT_EQ(GetRootDataPath(), "c:\\after");
}

// Stored in UTF-16 as the registry holds it, the letter U+014C has no form of its own in
// code page 1252, whose look-alike of it, O, would name another directory.
TEST_F(RootDataPath, TextTheCodePageCantHoldRaisesInsteadOfGivingALookAlike) {
    // Written through the wide call, since an ANSI string couldn't carry the letter. sizeof counts
    // bytes and includes the final NUL: 12 characters of 2 bytes, 24 in all.
    const wchar_t path[] = L"C:\\CLINIC-\u014C";
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Zizuzadu", L"Root Data Path", REG_SZ, path, sizeof path),
              ERROR_SUCCESS);
    try {
        const std::string result = GetRootDataPath();
        ADD_FAILURE() << "got " << testing::PrintToString(result);
    } catch (const classlib::ERegistryException& error) {
        // The number is asked of the system, so the expected message fits any code page that lacks
        // the letter.
        EXPECT_EQ(error.Message(), "The text of 'Root Data Path' can't be shown in this computer's code page " +
                                       std::to_string(GetACP()) + ": 'C:\\CLINIC-<U+014C>'");
    }
}

// The counter is an int because an unsigned char could never exceed 0xFF and the loop would not
// end.
std::string AllHighBytes() {
    std::string bytes;
    for (int byte = 0x80; byte <= 0xFF; ++byte) bytes += static_cast<char>(byte);
    return bytes;
}

TEST(NormalizeDataPath, AddsOneBackslashAndUpperCasesAToZOnly) {
    // The row "`az{@AZ[" holds the direct neighbours of both letter ranges, which an off-by-one
    // bound would change. In the double-byte rows, 0x95 0x5C gets no backslash because its second
    // byte is taken for one, and in 0x82 0x61 the second byte becomes 0x41.
    const struct {
        std::string path;
        std::string expected;
    } cases[] = {
        {"", ""},
        {"c:\\data", "C:\\DATA\\"},
        {"c:\\data\\", "C:\\DATA\\"},
        {"c:", "C:\\"},
        {"\\", "\\"},
        {"c:\\data/", "C:\\DATA/\\"},
        {"c:\\data ", "C:\\DATA \\"},
        {"c:\\data\\\\", "C:\\DATA\\\\"},
        {" \\\\server\\share//zz\\", " \\\\SERVER\\SHARE//ZZ\\"},
        {"`az{@AZ[", "`AZ{@AZ[\\"},
        {"c:\\donn\xE9""es", "C:\\DONN\xE9""ES\\"},
        {AllHighBytes(), AllHighBytes() + "\\"},
        {"x" + AllHighBytes() + "y", "X" + AllHighBytes() + "Y\\"},
        // Double-byte characters: the test and the mapping look at single bytes.
        {"c:\\\x95\x5C", "C:\\\x95\x5C"},
        {"c:\\\x82\x61", "C:\\\x82\x41\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.path));
        const std::string caller = c.path;
        const std::string result = NormalizeDataPath(caller);
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(NormalizeDataPath(result), result) << "not stable when applied to its own result";
        EXPECT_EQ(caller, c.path) << "the caller's string changed";
    }
}

}  // namespace
