// The img element. It paints its image alone: no background, no border, and it takes no children.
#pragma once

#include "core/helper/image/ImageHandler.h"
#include "core/html/dom/H5ElementTag.h"

namespace orvane {

// The size of a picture under the computed width and height, each taken as a number of pixels whatever its
// unit. A side without a length follows the picture's proportions.
Size picture_display_size(const H5CSSStyles& styles, Size natural_size);

class H5ElementImage : public H5ElementTag {
public:
    static constexpr uint32_t kKindBit = ElementKind::Image;
    OV_SCRIPT_CLASS(H5ElementImage);

    explicit H5ElementImage(H5Document* document);

    // What `src` has loaded, or is loading; null without a source.
    ImageHandler* get_image_resource() const { return resource_.get(); }
    // The number of the computed length, in its own unit, or else the natural size.
    int get_width_value() const;
    int get_height_value() const;

    std::string get_src() const override { return src_; }
    void set_src(std::string_view source) override;
    void set_attribute(Atom name, AttributeValue value) override;
    void parse_attributes() override;
    void fire_onload() override;
    void on_image_settled(uint32_t image, bool success) override;

    ObjectPtr<H5Element> appendChild(H5Element*) override { return nullptr; }
    ObjectPtr<H5Element> insertBefore(H5Element*, H5Element*) override { return nullptr; }

    void setup_yoga_style() override;
    Size on_measure(float, MeasureMode, float, MeasureMode) override { return natural_size_; }
    void get_box_size(Size& size) override;
    Size get_display_size() const override { return picture_display_size(get_styles(), natural_size_); }

    bool paint(PaintContext& context) override;
    void paint_inline(PaintContext& context, const Rect& box, const Matrix2D& matrix) override {
        paint_image(context, box, matrix);
    }

protected:
    // The image to paint.
    virtual ImageHandler* get_image() const { return resource_.get(); }
    virtual void paint_image(PaintContext& context, const Rect& box, const Matrix2D& matrix);

    bool has_natural_size() const { return natural_size_.width > 0 && natural_size_.height > 0; }

    Size natural_size_;  // 0 by 0 until the image has loaded.

private:
    void change_source(std::string source);
    void set_size_attribute(Atom name, std::string_view text);

    std::string src_;
    ObjectPtr<ImageHandler> resource_;
    bool resource_reported_ = false;  // Whether the end of the request for `resource_` has been reported.
    std::optional<float> natural_ratio_;
    [[no_unique_address]] InstanceCounter<"H5ElementImage"> image_counter_;
};

}  // namespace orvane
