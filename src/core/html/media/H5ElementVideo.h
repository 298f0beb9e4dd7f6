// The video element: a media player whose pictures it paints, with a poster while no player runs.
#pragma once

#include "core/helper/image/ImageHandler.h"
#include "core/html/media/H5ElementMedia.h"

namespace orvane {

class H5ElementVideo final : public H5ElementMedia {
public:
    static constexpr uint32_t kKindBit = ElementKind::Video;
    OV_SCRIPT_CLASS(H5ElementVideo);

    explicit H5ElementVideo(H5Document* document);
    ~H5ElementVideo() override;

    // A decoded picture of the player; the pixels stay the module's.
    void update_frame(int32_t width, int32_t height, const uint8_t* pixels);
    void update_poster(std::string_view url);
    // The player's current picture, or null before the first frame and once the player stopped.
    ImageHandler* current_frame_image() const { return frame_image_.get(); }
    // Removes a folder below the writable path; nothing unless `name` is one plain folder name.
    static bool clear_cache_folder(std::string_view name);

    bool parse_layout_styles(bool force) override;
    static_assert(kKindBit & kOwnStyles);  // see kOwnStyles
    void fire_onload() override;
    bool paint(PaintContext& context) override;

private:
    void parse_picture_attributes() override;
    void set_picture_attribute(Atom name, AttributeValue value) override;
    void compile_picture_handlers() override;
    void on_player_stopped() override { frame_image_ = nullptr; }

    void paint_picture(PaintContext& context, ImageHandler* image, const Rect& box, Size natural_size);
    Rect frame_destination(const Rect& box) const;

    std::string poster_url_;
    bool object_fit_fill_ = false;
    ObjectPtr<ImageHandler> frame_image_;
    ObjectPtr<ImageHandler> poster_image_;
    SizeOf<int32_t> poster_size_;
    SizeOf<int32_t> frame_size_;
};

}  // namespace orvane
