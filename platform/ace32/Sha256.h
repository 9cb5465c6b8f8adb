#pragma once
// SHA-256 (FIPS 180-4), for the password hashing of the dictionaries' users. It uses the
// processor's SHA instructions where it has them; the digest is the same either way.

#include <array>
#include <cstddef>
#include <cstdint>

namespace ace32 {

using Sha256Digest = std::array<std::uint8_t, 32>;

class Sha256 {
public:
    // A hash of nothing so far.
    Sha256() noexcept;
    // Adds size bytes of data to the message.
    void Update(const std::uint8_t* data, std::size_t size) noexcept;
    // The digest of the message added so far; the object is spent afterwards.
    Sha256Digest Final() noexcept;

    // True when the processor's SHA instructions do the work.
    static bool UsesProcessorInstructions() noexcept;
    // Makes the work go through the portable code even where the processor's SHA
    // instructions are present (false), or back to them where present (true).
    static void UseProcessorInstructions(bool use) noexcept;

private:
    std::uint32_t state_[8];
    std::uint8_t buffer_[64];
    std::size_t buffered_ = 0;
    std::uint64_t length_ = 0;
};

}  // namespace ace32
