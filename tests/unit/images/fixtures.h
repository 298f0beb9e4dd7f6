// The files of tests/pages/images/data, whose make_fixtures.py says what they show.
#pragma once

#include <array>
#include <string>

#include "core/helper/data/DataStream.h"
#include "core/helper/image/Bitmap.h"

namespace orvane::test {

using Rgba = std::array<int, 4>;

inline std::string image_fixture(const std::string& name) {
    return std::string(read_file_stream(ORVANE_SOURCE_DIR "/tests/pages/images/data/" + name)->view());
}

inline Rgba pixel_at(ByteView pixels, size_t width, size_t x, size_t y) {
    const ByteView pixel = pixels.subspan((y * width + x) * 4);
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

}  // namespace orvane::test
