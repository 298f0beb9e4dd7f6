// The render-style pass: from the declared style to the paint half of the computed style.
#include "common/public/Profiler.h"
#include "core/helper/image/ImageHandler.h"
#include "core/html/css/H5CssImageSource.h"
#include "core/html/style/H5CssStyleReader.h"
#include "core/html/style/background_image.h"

namespace orvane {
namespace {

constexpr std::string_view kBorderStyleNames =
    "none;hidden;dotted;dashed;solid;double;groove;ridge;inset;outset";
constexpr std::string_view kBackgroundAttachmentNames = "scroll;fixed";
constexpr std::string_view kBackgroundRepeatNames = "repeat;repeat-x;repeat-y;no-repeat";

// In the order of RadiusLengths.
constexpr Atom kRadiusNames[] = {
    atoms::kBorderTopLeftRadiusX,    atoms::kBorderTopLeftRadiusY,     atoms::kBorderTopRightRadiusX,
    atoms::kBorderTopRightRadiusY,   atoms::kBorderBottomRightRadiusX, atoms::kBorderBottomRightRadiusY,
    atoms::kBorderBottomLeftRadiusX, atoms::kBorderBottomLeftRadiusY,
};

ObjectPtr<ImageHandler> read_image(H5ElementTag& element, Atom name) {
    const H5PropertyValue* declaration = H5CssStyleReader(element).find(name);
    return declaration ? load_background_image(element, declaration->as<H5CssImageSource>()) : nullptr;
}

// The values that can be painted with as soon as the element is built.
void read_first_paint_values(const H5CssStyleReader& reader, H5CSSStyles& styles) {
    styles.color = reader.read_color(atoms::kColor, WebColor(), Inherit::Yes);
    styles.opacity = reader.read_number(atoms::kOpacity, 1);
    styles.set_effect<&H5CssEffects::text_shadow>(reader.read<TextShadow>(atoms::kTextShadow));
    styles.render_layer =
        reader.read_keyword(atoms::kOrvaneRenderLayer, kRenderLayerKeywords, RenderLayer::None);
}

void read_border_paint(const H5CssStyleReader& reader, H5CssBorder& border) {
    const auto read_edge = [&](H5CssBorderEdge& edge, Atom color, Atom style) {
        edge.color = reader.read_color(color);
        edge.style = reader.read_keyword(style, kBorderStyleNames, BorderStyle::None);
    };
    read_edge(border.left, atoms::kBorderLeftColor, atoms::kBorderLeftStyle);
    read_edge(border.top, atoms::kBorderTopColor, atoms::kBorderTopStyle);
    read_edge(border.right, atoms::kBorderRightColor, atoms::kBorderRightStyle);
    read_edge(border.bottom, atoms::kBorderBottomColor, atoms::kBorderBottomStyle);
    for (size_t i = 0; i < border.radii.size(); ++i) {
        border.radii[i] = reader.read_length(kRadiusNames[i], css_length_zero);
    }
}

// What an element that declares no border image reads.
H5CssBorderImage undeclared_border_image() {
    H5CssBorderImage image;
    image.source = H5CssBorderImagePosition().region;
    image.slices = H5CssBorderImageSlice().edges;
    return image;
}

// Without a source the modes stay as they were. The record is made by the first image that differs from
// what an element without one reads.
void read_border_image(H5ElementTag& element, H5CssBorder& border) {
    OV_PROFILE_ZONE("orvane::H5ElementTag::parse_render_styles", "parse_borderimage");
    static const H5CssBorderImage undeclared = undeclared_border_image();
    const H5CssStyleReader reader(element);
    H5CssBorderImage image = border.image ? *border.image : undeclared;
    image.image = read_image(element, atoms::kBorderImageSource);
    image.source = reader.read<H5CssBorderImagePosition>(atoms::kBorderImagePosition).region;
    if (reader.read_text(atoms::kBorderImageSource, {}).empty()) {
        image.slices = H5CssBorderImageSlice().edges;
    } else {
        image.slices = reader.read<H5CssBorderImageSlice>(atoms::kBorderImageSlice).edges;
        image.model = reader.read_keyword(atoms::kBorderImageModel, kBorderImageModelNames,
                                          BorderImageModel::Fill, BorderImageModel::Border);
        image.repeat = reader.read_keyword(atoms::kBorderImageRepeat, kBorderImageRepeatNames,
                                           BorderImageRepeat::Round, BorderImageRepeat::Repeat);
    }
    if (!border.image && image == undeclared) return;
    if (!border.image) border.image = std::make_unique<H5CssBorderImage>();
    *border.image = std::move(image);
}

void read_background(H5ElementTag& element) {
    OV_PROFILE_ZONE("orvane::H5ElementTag::parse_render_styles", "parse_backgroud");
    const H5CssStyleReader reader(element);
    H5CSSStyles& styles = element.get_styles();
    if (!styles.background() && !reader.find(atoms::kBackgroundColor) &&
        !reader.find(atoms::kBackgroundImage)) {
        return;
    }

    H5CssBackground& background = styles.ensure_background();
    background.color = reader.read_color(atoms::kBackgroundColor, web_color_zero);

    constexpr H5CssBackgroundPosition kTopLeft{H5CssLength::percent(0), H5CssLength::percent(0)};
    const auto position = reader.read(atoms::kBackgroundPosition, kTopLeft);
    const auto size = reader.read<H5CssBackgroundSize>(atoms::kBackgroundSize);
    background.position = {reader.normalise(position.x), reader.normalise(position.y)};
    background.size = {reader.normalise(size.width), reader.normalise(size.height)};

    background.attachment = reader.read_keyword(atoms::kBackgroundAttachment, kBackgroundAttachmentNames,
                                                BackgroundAttachment::Scroll);
    background.repeat =
        reader.read_keyword(atoms::kBackgroundRepeat, kBackgroundRepeatNames, BackgroundRepeat::Repeat);
    background.clip =
        reader.read_keyword(atoms::kBackgroundClip, kBackgroundBoxKeywords, BackgroundBox::BorderBox);
    background.origin = reader.read_keyword(atoms::kBackgroundOrigin, kBackgroundBoxKeywords,
                                            BackgroundBox::PaddingBox, BackgroundBox::ContentBox);
    background.image = read_image(element, atoms::kBackgroundImage);
}

}  // namespace

void H5ElementTag::parse_attributes() {
    OV_PROFILE_ZONE("orvane::H5ElementTag::parse_attributes");
    if (const AttributeValue text = find_attribute(atoms::kStyle)) {
        // Parsed apart: a "background" that meets its own earlier position would add to it.
        H5Style declarations;
        declarations.parse(*text);
        get_inline_style().combine(declarations);
        declared_style_.combine(*inline_style_);
    }
    read_first_paint_values(H5CssStyleReader(*this), styles_);
    tag_flags_.draggable = get_attribute_bool(atoms::kDraggable);
    tag_flags_.no_clip = get_attribute_bool(atoms::kNoclip);
    H5Element::parse_attributes();
    for_each_child([](H5Element& child) { child.parse_attributes(); });
}

void H5ElementTag::parse_render_styles(bool force) {
    if (!force && !is_dirty(Dirty::RenderStyles)) return;
    OV_PROFILE_ZONE("orvane::H5ElementTag::parse_render_styles");

    const H5CssStyleReader reader(*this);
    read_first_paint_values(reader, styles_);
    styles_.opacity = clamp_opacity(styles_.opacity);
    styles_.pointer_events =
        reader.read_keyword(atoms::kPointerEvents, kPointerEventsKeywords, PointerEvents::Auto);
    styles_.set_effect<&H5CssEffects::box_shadow>(reader.read_box_shadow());
    styles_.set_effect<&H5CssEffects::text_stroke>(
        TextStroke{reader.read_number(atoms::kTextStrokeWidth, 0, Inherit::Yes),
                   reader.read_color(atoms::kTextStrokeColor, WebColor(), Inherit::Yes)});
    read_background(*this);
    if (H5CssBorder* border = styles_.border()) {
        read_border_paint(reader, *border);
        read_border_image(*this, *border);
    }
    parse_animation();

    for (const auto& child : children_) child->parse_render_styles(force);
    clear_dirty(Dirty::RenderStyles);
}

}  // namespace orvane
