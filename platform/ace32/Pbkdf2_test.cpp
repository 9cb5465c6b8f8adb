/*
 * Checks the derived password hash against known results, and the constant-time comparison on
 * arrays that are equal or differ in one bit. Hashes are compared as lower-case hex, so a mismatch
 * prints readably; the salts go through Bytes because DerivePasswordHash takes a byte vector.
 */
#include "Pbkdf2.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::string Hex(const ace32::PasswordHash& hash) {
    std::string hex;
    // The high half of the byte comes first: 0x5a gives "5a", and a whole hash gives 64 digits.
    for (std::uint8_t byte : hash) hex += "0123456789abcdef"[byte >> 4], hex += "0123456789abcdef"[byte & 15];
    return hex;
}

TEST(PasswordHashing, MatchesThePublishedVectors) {
    // PBKDF2-HMAC-SHA256 with the published passwords, salts and iteration counts.
    struct Case {
        const char* password;
        const char* salt;
        std::uint64_t iterations;
        const char* expected;
    };
    const Case cases[] = {
        {"passwd", "salt", 1, "55a1fa4ae808556f7f2768adb58865222bdc39ffaea92a38ec66276b6d81d7a5"},
        {"password", "salt", 4096, "c5e99f135ad1f1ab1a7a8b1647f2e6c444cbc2788dc83cdd2b05aa5405d79f43"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.password) + " / " + c.salt + " / " + std::to_string(c.iterations));
        EXPECT_EQ(Hex(ace32::DerivePasswordHash(c.password, Bytes(c.salt), c.iterations)), c.expected);
    }
}

TEST(PasswordHashing, ComparesInFullWhereverTheBytesDiffer) {
    ace32::PasswordHash a{}, b{};
    EXPECT_TRUE(ace32::EqualInConstantTime(a.data(), b.data(), a.size()));
    // The first, a middle and the last byte: a comparison that stops short of the end fails at 31.
    for (size_t at : {size_t{0}, size_t{15}, size_t{31}}) {
        b = a;
        b[at] ^= 1;
        EXPECT_FALSE(ace32::EqualInConstantTime(a.data(), b.data(), a.size())) << "a difference at byte " << at;
    }
}

}  // namespace
