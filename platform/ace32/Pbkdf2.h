#pragma once
// Password hashing of the data dictionaries' users: PBKDF2-HMAC-SHA256 through the
// system's cryptography API.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ace32 {

using PasswordHash = std::array<std::uint8_t, 32>;

// PBKDF2-HMAC-SHA256 of the password's bytes with salt and iterations (at least 1);
// throws std::runtime_error when the system can't compute it.
PasswordHash DerivePasswordHash(std::string_view password, const std::vector<std::uint8_t>& salt,
                                std::uint64_t iterations);
// True when both byte ranges are equal; takes the same time wherever they differ.
bool EqualInConstantTime(const std::uint8_t* a, const std::uint8_t* b, std::size_t size);
// Random bytes from the system's generator; throws std::runtime_error on failure.
std::vector<std::uint8_t> RandomBytes(std::size_t count);

}  // namespace ace32
