// From the "scrollbar-" properties to the styles of the scrollbars' parts.
#include <string>
#include <vector>

#include "common/public/number_util.h"
#include "common/public/string_util.h"
#include "core/html/css/H5StyleSheet.h"
#include "core/html/document/H5DocumentContainer.h"
#include "core/html/scroll/H5Scrollbars.h"
#include "core/html/style/H5CssStyleReader.h"

namespace orvane {
namespace {

constexpr float kDefaultBarThickness = 6;
constexpr float kDefaultPartRadius = 2;
constexpr WebColor kDefaultThumbColor{0x7B, 0x7B, 0x7B, 0x7B};
constexpr WebColor kDefaultButtonColor{0x50, 0x50, 0x50};
constexpr WebColor kDefaultCornerColor{0x42, 0x42, 0x42, 0x42};

// One row of the table below: the axis and member pointer say which part is filled, the prefix
// says which properties fill it, and the colour and thickness stand in where the page gives none.
struct PartProperties {
    Axis axis;
    H5ScrollbarPartStyle H5ScrollbarStyle::*part;
    std::string_view prefix;
    WebColor color;
    float thickness;
    // Must stay declared after prefix, since members are initialised in order and this one copies
    // it when a row names no image prefix.
    std::string_view image_prefix = prefix;
};

// Pages know three of the images by a shorter prefix.
constexpr PartProperties kPartProperties[] = {
    {Axis::Y, &H5ScrollbarStyle::track, "scrollbar-vertical-track", web_color_zero, 4},
    {Axis::Y, &H5ScrollbarStyle::thumb, "scrollbar-vertical-thumb", kDefaultThumbColor, 4},
    {Axis::Y, &H5ScrollbarStyle::increment, "scrollbar-vertical-increment", kDefaultButtonColor, 6},
    {Axis::Y, &H5ScrollbarStyle::decrement, "scrollbar-vertical-decrement", kDefaultButtonColor, 6},
    {Axis::X, &H5ScrollbarStyle::track, "scrollbar-horizontal-track", web_color_zero, 6},
    {Axis::X, &H5ScrollbarStyle::thumb, "scrollbar-horizontal-thumb", kDefaultThumbColor, 4,
     "scroll-horizontal-thumb"},
    {Axis::X, &H5ScrollbarStyle::increment, "scrollbar-horizontal-increment", kDefaultButtonColor, 6,
     "scroll-horizontal-increment"},
    {Axis::X, &H5ScrollbarStyle::decrement, "scrollbar-horizontal-decrement", kDefaultButtonColor, 6,
     "scroll-horizontal-decrement"},
};

constexpr PerAxis<std::string_view> kButtonPrefixes{"scrollbar-horizontal-button",
                                                    "scrollbar-vertical-button"};
// The suffix of the size that runs along each axis. Looked up with the other axis it gives the
// size across: a vertical thumb takes its thickness from "scrollbar-vertical-thumb-width" and its
// length from "-height".
constexpr PerAxis<std::string_view> kExtentSuffixes{"-width", "-height"};

// Reads the properties that share a prefix.
class PrefixedReader : public H5CssStyleReader {
public:
    PrefixedReader(const H5ElementTag& element, std::string_view prefix)
        : H5CssStyleReader(element), prefix_(prefix) {}

    // The empty atom where no page has ever used the name.
    Atom name(std::string_view suffix) const { return Atom::find(std::string(prefix_).append(suffix)); }

    // "auto" and "none" are 0. Units that depend on a box count as pixels.
    float pixels(std::string_view suffix, float fallback) const {
        // One past the indexes of the two listed words, 0 and 1, so that a missing length is told
        // apart from a written "auto" or "none" and only the former gets the fallback.
        constexpr int kNoLength = 2;
        const H5CssLength length =
            H5CssLength::fromString(read_text(name(suffix), {}), "auto;none", kNoLength);
        return length == H5CssLength::from_keyword(kNoLength) ? fallback : normalise(length).value;
    }

private:
    // Not a copy, so the text must outlive the reader; the prefixes used here are all literals.
    std::string_view prefix_;
};

// One number for both sides, or the width and then the height, whatever their units. A word counts as 0.
std::optional<Size> read_image_size(std::string_view text) {
    std::vector<std::string_view> items;
    split_string(text, items, " ");
    // Without a size the painter falls back on the image's own.
    if (items.empty()) return std::nullopt;
    const auto number = [](std::string_view item) { return H5CssLength::fromString(item).value; };
    const float width = number(items.front());
    // "40 20" gives 40 by 20 and "40" gives 40 by 40; items after the second are ignored.
    return Size{width, items.size() > 1 ? number(items[1]) : width};
}

// Without an address the part keeps the image that it had.
void parse_part_image(H5ElementTag& owner, H5ScrollbarPartStyle& part, std::string_view prefix) {
    const PrefixedReader reader(owner, prefix);
    const std::string url(H5StyleSheet::parse_css_url(reader.read_text(reader.name("-image"), {})));
    H5DocumentContainer* container = owner.get_container();
    // Returning here also leaves the slices, repeat and size as they were, so those properties
    // count only beside an image address.
    if (url.empty() || !container) return;
    part.image = container->load_image(url, /*notify=*/true, &owner);

    // Cut to whole numbers below, so a slice of 0.5 becomes 0. If all four end up 0, the painter
    // tiles the image unless the repeat is Stretch; as the default is Repeat, a plain image with
    // no further properties is tiled.
    const auto slices = reader.read<H5CssBorderImageSlice>(reader.name("-image-slice")).edges;
    part.nine_slice = {
        .repeat = reader.read_keyword(reader.name("-image-repeat"), kBorderImageRepeatNames,
                                      BorderImageRepeat::Repeat),
        .model = reader.read_keyword(reader.name("-image-model"), kBorderImageModelNames,
                                     BorderImageModel::Fill, BorderImageModel::Border),
        .slices = {truncate_to_int(slices.left.value), truncate_to_int(slices.top.value),
                   truncate_to_int(slices.right.value), truncate_to_int(slices.bottom.value)},
    };
    part.image_size = read_image_size(reader.read_text(reader.name("-image-size"), {}));
}

}  // namespace

void H5Scrollbars::read_styles(H5ElementTag& owner) {
    const PrefixedReader whole(owner, "scrollbar");
    // The corner needs no thickness of its own, because paint() sizes it from the thickness of the
    // two bars.
    corner_.color = whole.read_color(whole.name("-corner-color"), kDefaultCornerColor);
    for (Axis axis : kAxes) {
        H5ScrollbarStyle& style = styles_[axis];
        style.bar.color = whole.read_color(whole.name("-color"), web_color_zero);
        // Both bars share these three properties, so "scrollbar-width" is the height of the
        // horizontal bar too. A thickness of 0 hides the bars, although the container still
        // scrolls.
        style.bar.thickness = whole.pixels("-width", kDefaultBarThickness);
        style.bar.radius = whole.pixels("-radius", kDefaultPartRadius);
        const PrefixedReader buttons(owner, kButtonPrefixes[axis]);
        style.border_spacing = buttons.pixels("-border-spacing", 0);
        style.track_spacing = buttons.pixels("-track-spacing", 0);
    }

    for (const PartProperties& properties : kPartProperties) {
        const PrefixedReader reader(owner, properties.prefix);
        // Binds to the part inside styles_, so the assignments below change the stored style. What
        // they don't assign, such as an image loaded earlier, survives another reading.
        H5ScrollbarPartStyle& part = styles_[properties.axis].*properties.part;
        part.color = reader.read_color(reader.name("-color"), properties.color);
        part.thickness = reader.pixels(kExtentSuffixes[other_axis(properties.axis)], properties.thickness);
        // A button without a length is not painted and takes no room from the track, so buttons
        // appear only once the page gives them one. Tracks and thumbs get a length here as well,
        // but theirs are worked out from the bar's geometry.
        part.length = reader.pixels(kExtentSuffixes[properties.axis], 0);
        part.radius = reader.pixels("-radius", kDefaultPartRadius);
        // The image may have another prefix than the rest: the horizontal thumb's colour comes
        // from "scrollbar-horizontal-thumb-color", but its image from
        // "scroll-horizontal-thumb-image".
        parse_part_image(owner, part, properties.image_prefix);
    }
}

}  // namespace orvane
