#include "core/html/dom/ClassNames.h"

#include <algorithm>

namespace orvane {

namespace {

// Calls `each` with every name in `text` that spaces separate, in order.
template <typename Each>
void for_each_name(std::string_view text, Each&& each) {
    size_t start = 0;
    while (start < text.size()) {
        const size_t space = std::min(text.find(' ', start), text.size());
        if (space > start) each(text.substr(start, space - start));
        start = space + 1;
    }
}

}  // namespace

void ClassNames::assign(std::string_view text) {
    release();
    // Most lists fit in the record: they are written there as they are read, and only one that outgrows it
    // is counted and written again into a block.
    char* at = bytes_ + 1;
    const char* const room_end = bytes_ + kSize;
    for (size_t index = 0; index < text.size();) {
        if (text[index] == ' ') {
            ++index;
            continue;
        }
        const size_t start = index;
        while (index < text.size() && text[index] != ' ') ++index;
        const size_t length = index - start;
        if (length + 1 > static_cast<size_t>(room_end - at)) return spill(text);
        *at++ = static_cast<char>(length);
        at = std::copy(text.data() + start, text.data() + index, at);
    }
    bytes_[0] = static_cast<char>(at - bytes_);
}

void ClassNames::spill(std::string_view text) {
    size_t block_bytes = 0;
    for_each_name(text, [&](std::string_view name) {
        block_bytes += 1 + name.size() + (name.size() >= kLongName ? sizeof(uint32_t) : 0);
    });
    char* const spill = new char[kBlockHeader + block_bytes];
    const auto bytes = static_cast<uint32_t>(block_bytes);
    std::memcpy(spill, &bytes, sizeof bytes);
    char* at = spill + kBlockHeader;
    for_each_name(text, [&at](std::string_view name) {
        if (name.size() < kLongName) {
            *at++ = static_cast<char>(name.size());
        } else {
            *at++ = static_cast<char>(kLongName);
            const auto length = static_cast<uint32_t>(name.size());
            std::memcpy(at, &length, sizeof length);
            at += sizeof length;
        }
        at = std::copy(name.begin(), name.end(), at);
    });
    bytes_[0] = static_cast<char>(kSpilled);
    std::memcpy(bytes_ + kPointerAt, &spill, sizeof spill);
}

void ClassNames::release() {
    if (spilled()) delete[] block();
    bytes_[0] = 1;
}

}  // namespace orvane
