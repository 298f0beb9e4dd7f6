// A render target of the host's. Its id is the host's handle of the target.
#pragma once

#include "common/public/Handler.h"

namespace orvane {

class FrameBufferHandler : public Handler {
public:
    using Handler::Handler;

    // The picture as a "data:" address, in the host's memory until it is given to free_data_url.
    virtual const char* to_data_url(const char* mime_type, float quality) = 0;
    virtual void free_data_url(const char* text) = 0;
};

}  // namespace orvane
