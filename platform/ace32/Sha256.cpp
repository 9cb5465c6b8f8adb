/*
 * Computes SHA-256 over a message given in pieces of any size. Update cuts the message into
 * 64-byte blocks, Compress works each block into the eight state words, and Final adds the padding
 * and the length and writes the state out as 32 bytes. Compress picks one of two implementations
 * by the process-wide flag useInstructions. Both take and leave the state as plain a to h, so the
 * flag may change even between two blocks of one message.
 */
#include "Sha256.h"

#include <cpuid.h>
#include <immintrin.h>

#include <atomic>
#include <cstring>

namespace ace32 {
namespace {

constexpr std::uint32_t roundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr std::uint32_t initialState[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                           0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

inline std::uint32_t RotateRight(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

void CompressPortably(std::uint32_t state[8], const std::uint8_t block[64]) {
    std::uint32_t w[64];
    // Message words are big-endian: the bytes 01 02 03 04 give 0x01020304, whatever the
    // processor's own byte order.
    for (int i = 0; i < 16; ++i)
        w[i] = std::uint32_t{block[4 * i]} << 24 | std::uint32_t{block[4 * i + 1]} << 16 |
               std::uint32_t{block[4 * i + 2]} << 8 | block[4 * i + 3];
    // Each further word mixes four earlier ones; w[16] comes from w[0], w[1], w[9] and w[14].
    for (int i = 16; i < 64; ++i) {
        std::uint32_t s0 = RotateRight(w[i - 15], 7) ^ RotateRight(w[i - 15], 18) ^ (w[i - 15] >> 3);
        std::uint32_t s1 = RotateRight(w[i - 2], 17) ^ RotateRight(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    for (int i = 0; i < 64; ++i) {
        std::uint32_t t1 = h + (RotateRight(e, 6) ^ RotateRight(e, 11) ^ RotateRight(e, 25)) + ((e & f) ^ (~e & g)) +
                           roundConstants[i] + w[i];
        std::uint32_t t2 = (RotateRight(a, 2) ^ RotateRight(a, 13) ^ RotateRight(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
}

// The instructions work on the state as the pairs ABEF and CDGH, four rounds at a time.
__attribute__((target("sha,sse4.1,ssse3"))) void CompressWithInstructions(std::uint32_t state[8],
                                                                            const std::uint8_t block[64]) {
    const __m128i bigEndian = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
    // The names list the lanes from the highest to the lowest: the load puts a into the lowest
    // lane, hence dcba.
    __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[0]));
    __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[4]));
    __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
    __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
    const __m128i abefBefore = abef, cdghBefore = cdgh;

    __m128i words[4];
    for (int i = 0; i < 4; ++i)
        words[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i)), bigEndian);
    for (int group = 0; group < 16; ++group) {
        __m128i& current = words[group % 4];
        // words is a ring of the last 16 message words, and from group 4 on the oldest four are
        // replaced in place. Group 4 writes w[16..19] over w[0..3]: the alignr supplies w[9..12],
        // and msg2 takes w[14..17], the last two of which it has just made itself.
        if (group >= 4) {
            const __m128i& previous = words[(group + 3) % 4];
            const __m128i& beforePrevious = words[(group + 2) % 4];
            __m128i partial = _mm_sha256msg1_epu32(current, words[(group + 1) % 4]);
            partial = _mm_add_epi32(partial, _mm_alignr_epi8(previous, beforePrevious, 4));
            current = _mm_sha256msg2_epu32(partial, previous);
        }
        __m128i message = _mm_add_epi32(
            current, _mm_loadu_si128(reinterpret_cast<const __m128i*>(&roundConstants[4 * group])));
        // Each instruction does two rounds and returns the new ABEF, while the old ABEF becomes
        // the new CDGH. The two variables therefore swap roles for the second one, and 0x0E brings
        // the upper two message words down for it.
        cdgh = _mm_sha256rnds2_epu32(cdgh, abef, message);
        abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(message, 0x0E));
    }
    abef = _mm_add_epi32(abef, abefBefore);
    cdgh = _mm_add_epi32(cdgh, cdghBefore);

    __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[0]), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[4]), _mm_alignr_epi8(dchg, feba, 8));
}

bool ProcessorHasShaInstructions() {
    unsigned a, b, c, d;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_SSSE3) || !(c & bit_SSE4_1)) return false;
    return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_SHA);
}

// Must stay above useInstructions, which is initialised from it in the order of definition.
const bool processorHasShaInstructions = ProcessorHasShaInstructions();
std::atomic<bool> useInstructions{processorHasShaInstructions};

void Compress(std::uint32_t state[8], const std::uint8_t block[64]) {
    // Relaxed order is enough, as the flag guards no other data and both branches give the same
    // result.
    if (useInstructions.load(std::memory_order_relaxed))
        CompressWithInstructions(state, block);
    else
        CompressPortably(state, block);
}

}  // namespace

Sha256::Sha256() noexcept { std::memcpy(state_, initialState, sizeof state_); }

void Sha256::Update(const std::uint8_t* data, std::size_t size) noexcept {
    length_ += size;
    while (size > 0) {
        // Whole blocks bypass the buffer, but only while it is empty, or bytes would be hashed out
        // of order. Of 100 bytes, 64 are compressed from data and 36 buffered; of 30 more, 28
        // complete the block and 2 stay.
        if (buffered_ == 0 && size >= sizeof buffer_) {
            Compress(state_, data);
            data += sizeof buffer_;
            size -= sizeof buffer_;
            continue;
        }
        std::size_t taken = std::min(size, sizeof buffer_ - buffered_);
        std::memcpy(buffer_ + buffered_, data, taken);
        buffered_ += taken;
        data += taken;
        size -= taken;
        // A full buffer is compressed at once, so buffered_ is below 64 between calls and Final
        // has room for its 0x80 byte.
        if (buffered_ == sizeof buffer_) {
            Compress(state_, buffer_);
            buffered_ = 0;
        }
    }
}

Sha256Digest Sha256::Final() noexcept {
    std::uint64_t bits = length_ * 8;
    buffer_[buffered_++] = 0x80;
    // The last 8 bytes of the final block hold the length. 55 buffered bytes and the 0x80 make 56
    // and just fit; 56 bytes make 57, so this block is filled with zeros and the length goes into
    // another one.
    if (buffered_ > 56) {
        std::memset(buffer_ + buffered_, 0, sizeof buffer_ - buffered_);
        Compress(state_, buffer_);
        buffered_ = 0;
    }
    std::memset(buffer_ + buffered_, 0, 56 - buffered_);
    for (int i = 0; i < 8; ++i) buffer_[56 + i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
    Compress(state_, buffer_);
    Sha256Digest digest;
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 4; ++j) digest[4 * i + j] = static_cast<std::uint8_t>(state_[i] >> (24 - 8 * j));
    return digest;
}

bool Sha256::UsesProcessorInstructions() noexcept { return useInstructions.load(); }

// The flag can't be turned on where the processor lacks the instructions; executing them there
// would raise an illegal-instruction fault.
void Sha256::UseProcessorInstructions(bool use) noexcept { useInstructions.store(use && processorHasShaInstructions); }

}  // namespace ace32
