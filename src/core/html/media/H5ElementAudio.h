// The audio element: a media player without pictures, painted as a plain tag element.
#pragma once

#include "core/html/media/H5ElementMedia.h"

namespace orvane {

class H5ElementAudio final : public H5ElementMedia {
public:
    static constexpr uint32_t kKindBit = ElementKind::Audio;
    OV_SCRIPT_CLASS(H5ElementAudio);

    explicit H5ElementAudio(H5Document* document);
};

}  // namespace orvane
