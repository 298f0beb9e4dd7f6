// The forms in which compiled script arrives. All integers are little-endian.
//
//   container   "QJBC" (or "CBJQ"), u32 version, u32 header length, bytecode, then optionally a trailer:
//               a source-map record, its u32 length, "pext"
//   "ORV2"      followed by a container, whose own magic is not trusted
//   "ORV1"      followed by the same in Base64, so that it can stand in a text
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace orvane::script {

class ScriptBuffer {
public:
    // Nothing when the bytes are in none of the three forms. A bare container is viewed in place.
    static std::optional<ScriptBuffer> unwrap(std::string_view bytes);

    std::span<const uint8_t> container() const { return unwrapped_.empty() ? borrowed_ : unwrapped_; }
    // Empty without a trailer, or with one whose length does not fit.
    std::span<const uint8_t> source_map_record() const;

private:
    std::span<const uint8_t> borrowed_;
    std::vector<uint8_t> unwrapped_;
};

}  // namespace orvane::script
