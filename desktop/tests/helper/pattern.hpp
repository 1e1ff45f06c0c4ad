#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Bytes that the test helper writes and the tests check without keeping a copy: byte `i` of the
// stream `seed`. Every value from 0 to 255 occurs, so a lost, doubled or moved byte shows.
inline char patternByte(uint64_t i, unsigned seed) {
    return static_cast<char>((i ^ (i >> 8) ^ (i >> 16) ^ (seed * 0x9Du)) & 0xFF);
}

inline std::string patternBytes(uint64_t from, size_t count, unsigned seed) {
    std::string bytes(count, '\0');
    for (size_t k = 0; k < count; ++k) bytes[k] = patternByte(from + k, seed);
    return bytes;
}

// The offset of the first byte of `bytes` that is not the pattern's, or npos.
inline size_t patternMismatch(const std::string& bytes, unsigned seed) {
    for (size_t k = 0; k < bytes.size(); ++k) {
        if (bytes[k] != patternByte(k, seed)) return k;
    }
    return std::string::npos;
}

enum PatternSeed : unsigned { kInputSeed = 1, kOutSeed = 2, kErrSeed = 3 };
