#pragma once
// Password hashing of the data dictionaries' users: PBKDF2-HMAC-SHA256, computed here so
// that HMAC's pads are hashed once per login rather than once per iteration; random
// salts from the system's generator.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ace32 {

using PasswordHash = std::array<std::uint8_t, 32>;

// PBKDF2-HMAC-SHA256 of the password's bytes with salt and iterations, 32 bytes; throws
// std::runtime_error for 0 iterations.
PasswordHash DerivePasswordHash(std::string_view password, const std::vector<std::uint8_t>& salt,
                                std::uint64_t iterations);
// True when both byte ranges are equal; takes the same time wherever they differ.
bool EqualInConstantTime(const std::uint8_t* a, const std::uint8_t* b, std::size_t size);
// Random bytes from the system's generator; throws std::runtime_error on failure.
std::vector<std::uint8_t> RandomBytes(std::size_t count);

}  // namespace ace32
