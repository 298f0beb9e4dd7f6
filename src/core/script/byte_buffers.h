// Bytes that script hands over in buffers, and the zlib helpers that several classes offer for them.
#pragma once

#include <optional>
#include <string_view>

#include "quickjs.h"

namespace orvane::script {

// The bytes of an ArrayBuffer or of a typed array's view, valid until script runs again. Any other value
// gives nothing and leaves a TypeError pending.
std::optional<std::string_view> get_buffer_bytes(JSContext* ctx, JSValueConst value);

// Each gives a new ArrayBuffer, or null on failure. Inflating to more than 1 MiB is a failure.
JSValue zip_to_buffer(JSContext* ctx, std::string_view bytes);
JSValue unzip_to_buffer(JSContext* ctx, std::string_view bytes);

}  // namespace orvane::script
