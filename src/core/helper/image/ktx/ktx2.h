// KTX2 textures, through libktx and the Basis Universal transcoder. Only built with ORVANE_KTX2.
#pragma once

#include "core/helper/image/Bitmap.h"

namespace orvane {

bool is_ktx2_data(ByteView file);

// The base level of the first image: as stored when the host takes that, else transcoded or converted to a
// format that it does take. Nothing when there is no way to.
std::optional<Bitmap> ktx2_decode(ByteView file, TextureFormatSet host_formats);

}  // namespace orvane
