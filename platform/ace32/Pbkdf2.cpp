#include "Pbkdf2.h"

#include <windows.h>
#include <bcrypt.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "Sha256.h"

namespace ace32 {
namespace {

void Check(NTSTATUS status, const char* what) {
    if (!BCRYPT_SUCCESS(status)) {
        char code[16];
        wsprintfA(code, "0x%08lX", static_cast<unsigned long>(status));
        throw std::runtime_error(std::string(what) + " failed with status " + code);
    }
}

}  // namespace

PasswordHash DerivePasswordHash(std::string_view password, const std::vector<std::uint8_t>& salt,
                                std::uint64_t iterations) {
    if (iterations == 0) throw std::runtime_error("deriving the password hash needs at least one iteration");
    // HMAC's key block: the password, or its digest when longer than a block, padded
    // with zeros. Its inner and outer pads are hashed once, not in every iteration.
    std::uint8_t key[64] = {};
    const auto* passwordBytes = reinterpret_cast<const std::uint8_t*>(password.data());
    if (password.size() > sizeof key) {
        Sha256 digest;
        digest.Update(passwordBytes, password.size());
        Sha256Digest hashed = digest.Final();
        std::memcpy(key, hashed.data(), hashed.size());
    } else {
        std::memcpy(key, passwordBytes, password.size());
    }
    Sha256 inner, outer;
    std::uint8_t pad[64];
    for (size_t i = 0; i < sizeof pad; ++i) pad[i] = key[i] ^ 0x36;
    inner.Update(pad, sizeof pad);
    for (size_t i = 0; i < sizeof pad; ++i) pad[i] = key[i] ^ 0x5c;
    outer.Update(pad, sizeof pad);
    auto hmac = [&](const std::uint8_t* first, size_t firstSize, const std::uint8_t* second, size_t secondSize) {
        Sha256 innerHash = inner;
        innerHash.Update(first, firstSize);
        innerHash.Update(second, secondSize);
        Sha256Digest innerDigest = innerHash.Final();
        Sha256 outerHash = outer;
        outerHash.Update(innerDigest.data(), innerDigest.size());
        return outerHash.Final();
    };

    // One block of output is the whole hash: U1 = HMAC(salt || 1), Un = HMAC(Un-1), all XORed.
    const std::uint8_t blockIndex[4] = {0, 0, 0, 1};
    Sha256Digest u = hmac(salt.data(), salt.size(), blockIndex, sizeof blockIndex);
    PasswordHash hash;
    std::memcpy(hash.data(), u.data(), hash.size());
    for (std::uint64_t iteration = 1; iteration < iterations; ++iteration) {
        u = hmac(u.data(), u.size(), nullptr, 0);
        for (size_t i = 0; i < hash.size(); ++i) hash[i] ^= u[i];
    }
    return hash;
}

bool EqualInConstantTime(const std::uint8_t* a, const std::uint8_t* b, std::size_t size) {
    volatile std::uint8_t difference = 0;
    for (std::size_t i = 0; i < size; ++i) difference = difference | (a[i] ^ b[i]);
    return difference == 0;
}

std::vector<std::uint8_t> RandomBytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    Check(BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(bytes.size()), BCRYPT_USE_SYSTEM_PREFERRED_RNG),
          "generating random bytes");
    return bytes;
}

}  // namespace ace32
