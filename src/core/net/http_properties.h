// What the HTTP loader and the disk cache tell each other through addresses and streams.
#pragma once

#include <string_view>

#include "core/helper/data/Uri.h"

namespace orvane::net {

// Properties of a request's address.
inline constexpr std::string_view kRefererProperty = "http_referer";
inline constexpr std::string_view kValidatorProperty = "http_validate_flag";  // A whole header line.

// Headers of a stream, beside those of the response.
inline constexpr std::string_view kStatusHeader = "http_status_code";
inline constexpr std::string_view kInCacheHeader = "inCache";

inline bool is_http(const Uri& uri) {
    return uri.kind == UriScheme::Http || uri.kind == UriScheme::Https;
}

}  // namespace orvane::net
