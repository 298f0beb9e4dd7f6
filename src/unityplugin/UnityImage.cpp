/*
 * Hands an image's texture work to the host callbacks, addressed by window id and texture id. The
 * pixels go over once through upload, later changes go through update, and release_texture gives
 * the id back. The window id is copied because the callbacks must still work when the window has
 * gone; the weak window pointer serves just to ask for a repaint.
 */
#include "unityplugin/UnityImage.h"

#include "unityplugin/UnityWindow.h"

namespace orvane::unityPlugin {

static_assert(static_cast<int>(TextureFormat::Astc12x12) == OV_TEXTURE_ASTC_12X12);

UnityImage::UnityImage(UnityWindow& window, std::string_view name, uint32_t texture_id)
    : window_(&window), window_id_(window.host_id()), name_(name), texture_id_(texture_id) {
    const auto is_external_image = getHostCallbacks().is_external_image;
    external_ = is_external_image && is_external_image(window_id_, HostText(name_).c_str(), texture_id_);
}

IntSize UnityImage::get_size() const {
    getHostCallbacks().get_texture_size(window_id_, texture_id_, reported_size_);
    return {reported_size_[0], reported_size_[1]};
}

bool UnityImage::upload(uint32_t width, uint32_t height, uint32_t flags, TextureFormat format,
                        const void* pixels, uint32_t size) {
    // A second upload returns before it touches the pixels, so they stay the caller's even with
    // kUploadFreesPixels.
    if (std::exchange(uploaded_, true)) return false;
    getHostCallbacks().create_texture(window_id_, HostText(name_).c_str(), texture_id_, width, height, flags,
                                      static_cast<uint32_t>(format), pixels, size);
    if (UnityWindow* window = window_.get()) window->repaint();
    // Comes after create_texture, which reads the pixels.
    if (flags & kUploadFreesPixels) ovFree(const_cast<void*>(pixels), OV_SITE);
    return true;
}

void UnityImage::update(const void* pixels, uint32_t size) {
    getHostCallbacks().update_texture(window_id_, texture_id_, 0, pixels, static_cast<int32_t>(size));
}

void UnityImage::release_texture() {
    // The id is zeroed before the call, so the destructor does nothing after an explicit release.
    if (const uint32_t id = std::exchange(texture_id_, 0)) getHostCallbacks().release_texture(window_id_, id);
}

}  // namespace orvane::unityPlugin
