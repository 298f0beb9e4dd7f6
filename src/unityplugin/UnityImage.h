// An image whose texture is kept by the host.
#pragma once

#include <string_view>

#include "core/helper/image/ImageHandler.h"

namespace orvane::unityPlugin {

class UnityWindow;

class UnityImage final : public ImageHandler {
public:
    UnityImage(UnityWindow& window, std::string_view name, uint32_t texture_id);
    ~UnityImage() override { release_texture(); }

    const std::string& get_name() const override { return name_; }
    IntSize get_size() const override;
    bool is_external() const override { return external_; }

    bool upload(uint32_t width, uint32_t height, uint32_t flags, TextureFormat format, const void* pixels,
                uint32_t size) override;
    void update(const void* pixels, uint32_t size) override;
    void confirm_texture() override { setId(static_cast<int>(texture_id_)); }
    void release_texture() override;

private:
    WeakPtr<UnityWindow> window_;  // A shared image outlives it.
    uint32_t window_id_;
    std::string name_;
    uint32_t texture_id_;                 // 0 once released.
    mutable int32_t reported_size_[2]{};  // Stays as it is when the host does not answer.
    bool external_ = false;
    bool uploaded_ = false;
};

}  // namespace orvane::unityPlugin
