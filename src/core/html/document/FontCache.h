// The host fonts of one document: each combination of font properties is created once.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/html/document/paint_types.h"

namespace orvane {

class H5DocumentContainer;

class FontCache {
public:
    explicit FontCache(H5DocumentContainer& container) : container_(container) {}
    ~FontCache() { release_fonts(); }
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    const FontRecord& get(std::string_view family, uint32_t size, std::string_view weight,
                          std::string_view style, std::string_view decoration);

    // Later requests make new fonts. The old records stay, since elements may still point at them.
    void forget() { by_key_.clear(); }
    // Gives every font back to the host, and leaves its record without a handle.
    void release_fonts();

private:
    H5DocumentContainer& container_;
    std::deque<FontRecord> records_;
    std::unordered_map<std::string, const FontRecord*> by_key_;
    std::string key_;  // Reused, so that a hit allocates nothing.
};

}  // namespace orvane
