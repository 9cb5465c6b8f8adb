#include "Pbkdf2.h"

#include <windows.h>
#include <bcrypt.h>

#include <gtest/gtest.h>

#include <string>

#include "Sha256.h"

namespace {

// The system's own PBKDF2-HMAC-SHA256, which the client's must match byte for byte.
ace32::PasswordHash SystemHash(const std::string& password, const std::vector<std::uint8_t>& salt, ULONGLONG iterations) {
    BCRYPT_ALG_HANDLE hmac = nullptr;
    EXPECT_TRUE(BCRYPT_SUCCESS(
        BCryptOpenAlgorithmProvider(&hmac, BCRYPT_SHA256_ALGORITHM, nullptr, BCRYPT_ALG_HANDLE_HMAC_FLAG)));
    ace32::PasswordHash hash{};
    EXPECT_TRUE(BCRYPT_SUCCESS(BCryptDeriveKeyPBKDF2(
        hmac, reinterpret_cast<PUCHAR>(const_cast<char*>(password.data())), static_cast<ULONG>(password.size()),
        const_cast<PUCHAR>(salt.data()), static_cast<ULONG>(salt.size()), iterations, hash.data(),
        static_cast<ULONG>(hash.size()), 0)));
    BCryptCloseAlgorithmProvider(hmac, 0);
    return hash;
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::string Hex(const ace32::PasswordHash& hash) {
    std::string hex;
    for (std::uint8_t byte : hash) hex += "0123456789abcdef"[byte >> 4], hex += "0123456789abcdef"[byte & 15];
    return hex;
}

class PasswordHashing : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam() && !ace32::Sha256::UsesProcessorInstructions()) GTEST_SKIP() << "no SHA instructions here";
        ace32::Sha256::UseProcessorInstructions(GetParam());
    }
    void TearDown() override { ace32::Sha256::UseProcessorInstructions(true); }
};

TEST_P(PasswordHashing, MatchesThePublishedVector) {
    // PBKDF2-HMAC-SHA256, P = "passwd", S = "salt", c = 1: the first 32 bytes.
    EXPECT_EQ(Hex(ace32::DerivePasswordHash("passwd", Bytes("salt"), 1)),
              "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc");
}

TEST_P(PasswordHashing, MatchesTheSystemsOwnForPasswordsSaltsAndIterationsOfEveryLength) {
    struct Case {
        std::string password;
        std::vector<std::uint8_t> salt;
        std::uint64_t iterations;
    };
    const Case cases[] = {
        {"secret", std::vector<std::uint8_t>(16, 0xA5), 4096},
        {"", Bytes("salt"), 2},
        {"\xE9t\xE9 caf\xE9", {}, 3},
        {std::string(64, 'k'), std::vector<std::uint8_t>(55, 1), 10},  // no room left for the length: padding takes a second block
        {std::string(65, 'k'), std::vector<std::uint8_t>(60, 2), 10},  // a key longer than a block is hashed first
        {std::string(200, 'x'), std::vector<std::uint8_t>(130, 3), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("password of " + std::to_string(c.password.size()) + " bytes, salt of " +
                     std::to_string(c.salt.size()) + ", " + std::to_string(c.iterations) + " iterations");
        EXPECT_EQ(Hex(ace32::DerivePasswordHash(c.password, c.salt, c.iterations)),
                  Hex(SystemHash(c.password, c.salt, c.iterations)));
    }
}

INSTANTIATE_TEST_SUITE_P(, PasswordHashing, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ProcessorInstructions" : "Portable"; });

}  // namespace
