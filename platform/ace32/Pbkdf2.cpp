/*
 * Does the login's cryptography with the Windows CNG library: PBKDF2 over HMAC-SHA256, a
 * comparison whose time doesn't show where two hashes differ, and random bytes. Failing calls
 * throw std::runtime_error, not ClientError, so they don't pass for a refused login.
 */
#include "Pbkdf2.h"

#include <windows.h>
#include <bcrypt.h>

#include <stdexcept>
#include <string>

#include "UniqueAny.h"

namespace ace32 {
namespace {

// Gives the closing call the one-argument form that the handle traits take; its status is dropped.
void CloseAlgorithm(BCRYPT_ALG_HANDLE algorithm) noexcept { BCryptCloseAlgorithmProvider(algorithm, 0); }
using unique_algorithm = platform::unique_any<platform::null_handle_traits<BCRYPT_ALG_HANDLE, &CloseAlgorithm>>;

void Check(NTSTATUS status, const char* what) {
    if (!BCRYPT_SUCCESS(status)) {
        // The text needs 11 of the 16 bytes: "0x", eight digits and the terminator.
        char code[16];
        wsprintfA(code, "0x%08lX", static_cast<unsigned long>(status));
        throw std::runtime_error(std::string(what) + " failed with status " + code);
    }
}

}  // namespace

PasswordHash DerivePasswordHash(std::string_view password, const std::vector<std::uint8_t>& salt,
                                std::uint64_t iterations) {
    // The wrapper closes the provider also when Check throws below. PBKDF2 needs it opened with
    // the HMAC flag.
    unique_algorithm hmac;
    Check(BCryptOpenAlgorithmProvider(hmac.put(), BCRYPT_SHA256_ALGORITHM, nullptr, BCRYPT_ALG_HANDLE_HMAC_FLAG),
          "opening HMAC-SHA256");
    PasswordHash hash{};
    // The API takes non-const pointers but only reads password and salt.
    Check(BCryptDeriveKeyPBKDF2(hmac.get(), reinterpret_cast<PUCHAR>(const_cast<char*>(password.data())),
                                static_cast<ULONG>(password.size()), const_cast<PUCHAR>(salt.data()),
                                static_cast<ULONG>(salt.size()), iterations, hash.data(),
                                static_cast<ULONG>(hash.size()), 0),
          "deriving the password hash");
    return hash;
}

bool EqualInConstantTime(const std::uint8_t* a, const std::uint8_t* b, std::size_t size) {
    volatile std::uint8_t difference = 0;
    // Differences are gathered with OR and the loop never stops early: 0x12 against 0x13 leaves
    // 0x01, which no later byte can clear. Both buffers must hold size bytes.
    for (std::size_t i = 0; i < size; ++i) difference = difference | (a[i] ^ b[i]);
    return difference == 0;
}

std::vector<std::uint8_t> RandomBytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    // The algorithm handle has to be null when the system's preferred generator is asked for.
    Check(BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(bytes.size()), BCRYPT_USE_SYSTEM_PREFERRED_RNG),
          "generating random bytes");
    return bytes;
}

}  // namespace ace32
