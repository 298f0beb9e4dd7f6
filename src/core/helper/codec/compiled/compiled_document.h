// Recognising and reading compiled pages. Link orvane_document_schema to include this.
#pragma once

#include <cstdint>
#include <string_view>

#include "schemas/document_generated.h"

namespace orvane::fbsgen {

inline constexpr uint8_t kElementNode = 1;
inline constexpr uint8_t kTextNode = 3;

inline constexpr uint32_t kMaxTableDepth = 64;
inline constexpr uint32_t kMaxTables = 1'000'000;

// The root table, or null unless the bytes carry the identifier and pass verification. The bytes must start
// at a 4-byte boundary and outlive the result. Any string, vector or table in it may be absent.
inline const DocumentRoot* verified_document(std::string_view bytes) {
    if (bytes.size() < 8 || bytes.size() >= FLATBUFFERS_MAX_BUFFER_SIZE) return nullptr;
    flatbuffers::Verifier verifier(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                   kMaxTableDepth, kMaxTables);
    return VerifyDocumentRootBuffer(verifier) ? GetDocumentRoot(bytes.data()) : nullptr;
}

// A string field up to its first NUL; an absent one is empty.
inline std::string_view text_of(const flatbuffers::String* field) {
    return field ? field->c_str() : "";
}

}  // namespace orvane::fbsgen
