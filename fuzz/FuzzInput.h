// Reads a fuzzer's bytes as a series of small choices and texts. Past the end, every read gives zero or
// nothing, so a target never has to check how much is left.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace orvane::fuzz {

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : bytes_(reinterpret_cast<const char*>(data), size) {}

    bool empty() const { return bytes_.empty(); }
    std::string_view rest() { return std::exchange(bytes_, {}); }

    uint8_t byte() {
        if (bytes_.empty()) return 0;
        const uint8_t value = static_cast<uint8_t>(bytes_.front());
        bytes_.remove_prefix(1);
        return value;
    }
    uint32_t below(uint32_t limit) { return limit == 0 ? 0 : (byte() | uint32_t{byte()} << 8) % limit; }
    int32_t between(int32_t low, int32_t high) {
        return low + static_cast<int32_t>(below(static_cast<uint32_t>(high - low + 1)));
    }
    bool flag() { return byte() & 1; }

    template <class T, size_t N>
    const T& pick(const T (&choices)[N]) {
        return choices[below(N)];
    }

    // A text of at most `limit` bytes that ends at a NUL byte, which is consumed, or at the end.
    std::string_view text(size_t limit = 256) {
        const size_t end = std::min({bytes_.find('\0'), bytes_.size(), limit});
        const std::string_view found = bytes_.substr(0, end);
        bytes_.remove_prefix(std::min(end + 1, bytes_.size()));
        return found;
    }

private:
    std::string_view bytes_;
};

}  // namespace orvane::fuzz
