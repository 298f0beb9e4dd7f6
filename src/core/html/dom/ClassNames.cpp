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
    size_t inline_bytes = 0;
    size_t block_bytes = 0;
    for_each_name(text, [&](std::string_view name) {
        inline_bytes += 1 + name.size();
        block_bytes += 1 + name.size() + (name.size() >= kLongName ? sizeof(uint32_t) : 0);
    });
    release();
    // Room for the names inline also means that each length fits in its byte.
    if (inline_bytes <= kInlineBytes) {
        char* at = bytes_ + 1;
        for_each_name(text, [&at](std::string_view name) {
            *at++ = static_cast<char>(name.size());
            at = std::copy(name.begin(), name.end(), at);
        });
        bytes_[0] = static_cast<char>(1 + inline_bytes);
        return;
    }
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
