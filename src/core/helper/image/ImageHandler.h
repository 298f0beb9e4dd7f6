// A picture that the host holds as a texture. It is valid once that texture has been confirmed. Host thread
// only.
#pragma once

#include <memory>
#include <string>

#include "common/public/Handler.h"
#include "common/public/Signal.h"
#include "common/public/geometry.h"
#include "core/helper/image/texture_format.h"

namespace orvane {

// What keeps an image moving.
class ImageAnimator : public TrackedAllocation {
public:
    virtual ~ImageAnimator() = default;
};

class ImageHandler : public Handler {
public:
    using Handler::Handler;

    // Loading has ended. The caller keeps the image alive.
    void notify(bool success) override {
        Handler::notify(success);
        on_settled.emit(*this, success);
    }

    // The address, or the empty text for an image that was made from pixels.
    virtual const std::string& get_name() const = 0;
    // In pixels.
    virtual IntSize get_size() const = 0;
    // The host makes the texture itself, and confirms it later.
    virtual bool is_external() const = 0;

    // Creates the texture; false when that has been done before. `flags` are UploadFlag bits.
    virtual bool upload(uint32_t width, uint32_t height, uint32_t flags, TextureFormat format,
                        const void* pixels, uint32_t size) = 0;
    // Replaces all pixels.
    virtual void update(const void* pixels, uint32_t size) = 0;
    virtual void confirm_texture() = 0;
    virtual void release_texture() = 0;

    // The next load of the image may replace it.
    ImageAnimator* get_animator() const { return animator_.get(); }
    void set_animator(std::unique_ptr<ImageAnimator> animator) { animator_ = std::move(animator); }

    Signal<ImageHandler&, bool /*success*/> on_settled;

private:
    std::unique_ptr<ImageAnimator> animator_;
};

}  // namespace orvane
