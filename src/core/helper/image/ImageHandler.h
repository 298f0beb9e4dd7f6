// A picture that the host holds as a texture. It is valid once the host has given it an id.
#pragma once

#include "common/public/Handler.h"
#include "common/public/geometry.h"

namespace orvane {

class ImageHandler : public Handler {
public:
    using Handler::Handler;

    // In pixels.
    virtual IntSize get_size() const = 0;
};

}  // namespace orvane
