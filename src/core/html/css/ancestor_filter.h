// A summary of the names above an element, which lets the cascade pass over most rules that need an ancestor
// the element does not have without walking up the tree for each of them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/public/string_util.h"

namespace orvane {

// What kind of name a key stands for, so that a class and a tag of the same spelling stay apart.
enum class AncestorNameKind : uint8_t { Tag, Class, Id };

// A key for a name as matching compares it: without regard to ASCII case, which only widens what may match.
constexpr uint32_t ancestor_name_key(AncestorNameKind kind, std::string_view name) {
    uint32_t hash = 0x811c9dc5u ^ static_cast<uint32_t>(kind);
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(to_ascii_lower(c))) * 0x01000193u;
    return hash;
}

// The tags, classes and ids of a chain of ancestors, two bits a name. It answers "may be there" or "surely
// not"; the cascade keeps one while it walks down, adding each element before its children.
class AncestorFilter {
public:
    void add(uint32_t key) {
        set_bit(key);
        set_bit(key >> 16);
    }

    bool may_contain(uint32_t key) const { return has_bit(key) && has_bit(key >> 16); }
    void add_all(const AncestorFilter& other) {
        for (size_t index = 0; index < bits_.size(); ++index) bits_[index] |= other.bits_[index];
    }

private:
    static constexpr size_t kBits = 512;

    void set_bit(uint32_t key) { bits_[(key % kBits) / 64] |= uint64_t{1} << (key % 64); }
    bool has_bit(uint32_t key) const { return (bits_[(key % kBits) / 64] >> (key % 64)) & 1; }

    std::array<uint64_t, kBits / 64> bits_{};
};

// The names that a selector needs on the elements above the one it styles; a selector that needs more keeps
// the first few, which is enough to refuse it.
struct AncestorNames {
    static constexpr size_t kMax = 4;

    std::array<uint32_t, kMax> keys{};
    uint8_t count = 0;

    void add(uint32_t key) {
        if (count < kMax) keys[count++] = key;
    }

    bool may_match(const AncestorFilter& filter) const {
        for (uint8_t i = 0; i < count; ++i) {
            if (!filter.may_contain(keys[i])) return false;
        }
        return true;
    }
};

}  // namespace orvane
