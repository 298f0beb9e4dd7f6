// The render-style pass: from the declared style to the paint half of the computed style.
#include <bit>

#include "common/public/Profiler.h"
#include "core/helper/image/ImageHandler.h"
#include "core/html/css/H5CssImageSource.h"
#include "core/html/style/H5CssStyleReader.h"
#include "core/html/style/background_image.h"
#include "core/html/style/style_sharing.h"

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

// Serves both the background and the border image. An undeclared property gives null, which also
// clears an image that was there before.
ObjectPtr<ImageHandler> read_image(H5ElementTag& element, Atom name) {
    const H5PropertyValue* declaration = H5CssStyleReader(element).find(name);
    return declaration ? load_background_image(element, declaration->as<H5CssImageSource>()) : nullptr;
}

// The values that can be painted with as soon as the element is built.
struct FirstPaintValues {
    WebColor color;
    // Held as declared. The clamping happens in parse_render_styles, after write.
    float opacity;
    TextShadow text_shadow;
    RenderLayer render_layer;

    // Only the colour is inherited. Undeclared, the opacity is 1 and the layer None, whatever the
    // parent has.
    explicit FirstPaintValues(const H5CssStyleReader& reader)
        : color(reader.read_color(atoms::kColor, WebColor(), Inherit::Yes)),
          opacity(reader.read_number(atoms::kOpacity, 1)),
          text_shadow(reader.read<TextShadow>(atoms::kTextShadow)),
          render_layer(
              reader.read_keyword(atoms::kOrvaneRenderLayer, kRenderLayerKeywords, RenderLayer::None)) {}

    // The colour is compared as one 32-bit word, all channels at once. The opacity is compared by
    // its bits, so a NaN equals itself and does not count as a change each time, while 0 and -0
    // differ.
    bool are_in(const H5CSSStyles& styles) const {
        return std::bit_cast<uint32_t>(color) == std::bit_cast<uint32_t>(styles.color) &&
               std::bit_cast<uint32_t>(opacity) == std::bit_cast<uint32_t>(styles.opacity) &&
               text_shadow == styles.text_shadow() && render_layer == styles.render_layer;
    }

    // Must be given a record between begin_update and end_update, as both callers do.
    void write(H5CSSStyles& styles) const {
        styles.color = color;
        styles.opacity = opacity;
        styles.set_effect<&H5CssEffects::text_shadow>(text_shadow);
        styles.render_layer = render_layer;
    }
};

// Fills in colours, styles and radii only. The widths belong to the layout-style pass, which also
// makes the record, so that pass has to come first.
void read_border_paint(const H5CssStyleReader& reader, H5CssBorder& border) {
    const auto read_edge = [&](H5CssBorderEdge& edge, Atom color, Atom style) {
        edge.color = reader.read_color(color);
        edge.style = reader.read_keyword(style, kBorderStyleNames, BorderStyle::None);
    };
    read_edge(border.left, atoms::kBorderLeftColor, atoms::kBorderLeftStyle);
    read_edge(border.top, atoms::kBorderTopColor, atoms::kBorderTopStyle);
    read_edge(border.right, atoms::kBorderRightColor, atoms::kBorderRightStyle);
    read_edge(border.bottom, atoms::kBorderBottomColor, atoms::kBorderBottomStyle);
    // Names and radii are paired by index: index 2 reads the horizontal radius of the top right
    // corner. The radii must not outnumber kRadiusNames, or the loop would read past its end.
    for (size_t i = 0; i < border.radii.size(); ++i) {
        border.radii[i] = reader.read_length(kRadiusNames[i], css_length_zero);
    }
}

// What an element that declares no border image reads.
H5CssBorderImage undeclared_border_image() {
    // Has to agree with what read_border_image arrives at when nothing is declared. If the two
    // drifted apart, every element with a border would be given an image record.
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
    // Work starts on a copy of the present image, which is how the modes survive when there is no
    // source. The record itself is not touched until the end.
    H5CssBorderImage image = border.image ? *border.image : undeclared;
    image.image = read_image(element, atoms::kBorderImageSource);
    image.source = reader.read<H5CssBorderImagePosition>(atoms::kBorderImagePosition).region;
    if (reader.read_text(atoms::kBorderImageSource, {}).empty()) {
        // The slices, unlike the modes, go back to their default as soon as the source is gone.
        image.slices = H5CssBorderImageSlice().edges;
    } else {
        image.slices = reader.read<H5CssBorderImageSlice>(atoms::kBorderImageSlice).edges;
        image.model = reader.read_keyword(atoms::kBorderImageModel, kBorderImageModelNames,
                                          BorderImageModel::Fill, BorderImageModel::Border);
        image.repeat = reader.read_keyword(atoms::kBorderImageRepeat, kBorderImageRepeatNames,
                                           BorderImageRepeat::Round, BorderImageRepeat::Repeat);
    }
    // Saves the allocation for a border without an image. A record that already exists is written
    // even when it equals the undeclared one, so an old image does not linger.
    if (!border.image && image == undeclared) return;
    if (!border.image) border.image = std::make_unique<H5CssBorderImage>();
    *border.image = std::move(image);
}

void read_background(H5ElementTag& element, H5CSSStyles& styles) {
    OV_PROFILE_ZONE("orvane::H5ElementTag::parse_render_styles", "parse_backgroud");
    const H5CssStyleReader reader(element);
    // A position or size alone makes no record, as there is nothing to paint with it. Once a
    // record exists this exit is closed, so removing the colour and the image resets them below.
    if (!styles.background() && !reader.find(atoms::kBackgroundColor) &&
        !reader.find(atoms::kBackgroundImage)) {
        return;
    }

    H5CssBackground& background = styles.ensure_background();
    // An undeclared colour is web_color_zero, not an inherited one.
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

// Takes in the style attribute, then makes sure that the first paint values are in the record,
// then goes on to the children.
void H5ElementTag::parse_attributes() {
    OV_PROFILE_ZONE("orvane::H5ElementTag::parse_attributes");
    if (const AttributeValue text = find_attribute(atoms::kStyle)) {
        // Parsed apart: a "background" that meets its own earlier position would add to it.
        H5Style declarations;
        declarations.parse(*text);
        H5Style& inline_style = get_inline_style();
        inline_style.combine(declarations);
        note_change_for_cascade();
        // Merged at once, without waiting for the layout-style pass, so that the values read next
        // already reflect the attribute.
        declared_style_.combine(inline_style);
    }
    // An element that is being built mostly has these already, in the initial record.
    if (const FirstPaintValues values(H5CssStyleReader(*this)); !values.are_in(get_styles())) {
        // Reached only if a value differs, so a record that already fits is left untouched.
        H5CSSStyles& styles = styles_.begin_update();
        values.write(styles);
        styles_.end_update(styles, may_share_styles(*this));
    }
    tag_flags_.draggable = get_attribute_bool(atoms::kDraggable);
    tag_flags_.no_clip = get_attribute_bool(atoms::kNoclip);
    H5Element::parse_attributes();
    // Children come last, when this element's own declarations are in place, since they may
    // inherit its colour.
    for_each_child([](H5Element& child) { child.parse_attributes(); });
}

// Follows the layout-style pass, which marks the render styles dirty and makes the border record
// that is painted here. A clean element ends the walk, and its children are not visited unless
// forced.
void H5ElementTag::parse_render_styles(bool force) {
    if (!force && !is_dirty(Dirty::RenderStyles)) return;
    OV_PROFILE_ZONE("orvane::H5ElementTag::parse_render_styles");

    StyleDonors* donors = StyleDonors::of_parent_of(*this);
    if (const StyleDonors::Result donor =
            donors ? donors->find(StylePass::Render, *this) : StyleDonors::Result{};
        donor.record) {
        // Only the record is taken over. The font was already settled in the layout-style pass.
        styles_.adopt(donor.record);
    } else {
        const H5CSSStyles* before = &get_styles();
        // Kept for donors->add, which needs the old record after the update has replaced it.
        if (donors) SharedStyles::retain(before);
        const H5CssStyleReader reader(*this);
        H5CSSStyles& styles = styles_.begin_update();
        FirstPaintValues(reader).write(styles);
        // After write, which stores the opacity as declared and would undo an earlier clamp.
        styles.opacity = clamp_opacity(styles.opacity);
        styles.pointer_events =
            reader.read_keyword(atoms::kPointerEvents, kPointerEventsKeywords, PointerEvents::Auto);
        styles.set_effect<&H5CssEffects::box_shadow>(reader.read_box_shadow());
        // Both parts are inherited separately, so a child that declares only a stroke colour keeps
        // its parent's stroke width.
        styles.set_effect<&H5CssEffects::text_stroke>(
            TextStroke{reader.read_number(atoms::kTextStrokeWidth, 0, Inherit::Yes),
                       reader.read_color(atoms::kTextStrokeColor, WebColor(), Inherit::Yes)});
        read_background(*this, styles);
        // No record means that no border was declared, and none is made here.
        if (H5CssBorder* border = styles.mutable_border()) {
            read_border_paint(reader, *border);
            read_border_image(*this, *border);
        }
        styles_.end_update(styles, may_share_styles(*this));
        if (donors) donors->add(StylePass::Render, *this, before);
    }
    // Runs for adopted styles too, and only when the record is complete.
    parse_animation();

    StyleDonors::walk_children(*this, children_.size(), donors, StylePass::Render, [&] {
        for (const auto& child : children_) {
            // By name, as for the layout styles.
            if (H5ElementTag* tag = child->as_tag(); tag && !tag->is_kind(kOwnStyles)) {
                tag->H5ElementTag::parse_render_styles(force);
            } else {
                child->parse_render_styles(force);
            }
        }
    });
    // Cleared after the children, unlike the layout styles, so this element still counts as dirty
    // while they are being read.
    clear_dirty(Dirty::RenderStyles);
}

}  // namespace orvane
