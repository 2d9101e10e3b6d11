#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// A fast hash of a run of bytes, eight at a time: of a text's characters in the pool, and of
// a field's bytes as a file holds them.
inline std::uint32_t HashBytes(const void* AData, std::size_t ASize)
{
    const auto* p = static_cast<const unsigned char*>(AData);
    std::size_t n = ASize;
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    while (n >= 8) {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        h = (h ^ v) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
        p += 8;
        n -= 8;
    }
    std::uint64_t v = 0;
    // An empty field may have no data at all, and even an empty copy from null is undefined.
    if (n > 0)
        std::memcpy(&v, p, n);
    h = (h ^ v) * 0x94D049BB133111EBull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return std::uint32_t(h >> 32);
}
