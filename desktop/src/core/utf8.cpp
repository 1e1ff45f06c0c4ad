#include "utf8.hpp"

#include <cstdint>
#include <cstring>

namespace korvane {
namespace {

// Length of the valid sequence starting at bytes[i], or the length of its maximal invalid
// subpart negated (at least 1), following Unicode's table of well-formed byte sequences.
int sequenceAt(std::string_view bytes, size_t i) {
    auto at = [&](size_t k) -> int { return k < bytes.size() ? static_cast<uint8_t>(bytes[k]) : -1; };
    const int b0 = at(i);
    if (b0 < 0x80) return 1;
    int need;
    int lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
    } else if (b0 == 0xE0) {
        need = 2, lo = 0xA0;
    } else if ((b0 >= 0xE1 && b0 <= 0xEC) || b0 == 0xEE || b0 == 0xEF) {
        need = 2;
    } else if (b0 == 0xED) {
        need = 2, hi = 0x9F;
    } else if (b0 == 0xF0) {
        need = 3, lo = 0x90;
    } else if (b0 >= 0xF1 && b0 <= 0xF3) {
        need = 3;
    } else if (b0 == 0xF4) {
        need = 3, hi = 0x8F;
    } else {
        return -1;
    }
    for (int k = 1; k <= need; ++k) {
        const int b = at(i + k);
        const int low = k == 1 ? lo : 0x80;
        const int high = k == 1 ? hi : 0xBF;
        if (b < low || b > high) return -k;
    }
    return need + 1;
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        // Runs of ASCII, the most of most texts, eight bytes at a time.
        for (uint64_t word; i + 8 <= bytes.size(); i += 8) {
            std::memcpy(&word, bytes.data() + i, 8);
            if (word & 0x8080808080808080u) break;
        }
        if (i == bytes.size()) break;
        const int n = sequenceAt(bytes, i);
        if (n < 0) return false;
        i += static_cast<size_t>(n);
    }
    return true;
}

std::string toValidUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    size_t start = 0;  // start of the current valid run, copied in one piece
    size_t i = 0;
    while (i < bytes.size()) {
        const int n = sequenceAt(bytes, i);
        if (n > 0) {
            i += static_cast<size_t>(n);
            continue;
        }
        out.append(bytes.substr(start, i - start));
        out.append("\xEF\xBF\xBD");
        i += static_cast<size_t>(-n);
        start = i;
    }
    out.append(bytes.substr(start));
    return out;
}

}  // namespace korvane
