// How an element's computed layout values are written into its yoga node, and the memo of the styles that
// alike elements were last given.
#include <yoga/YGNode.h>
#include <yoga/Yoga.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "core/html/document/H5Document.h"
#include "core/html/dom/H5ElementTag.h"
#include "core/html/layout/H5CssLayout.h"
#include "core/html/layout/layout_nodes.h"
#include "core/html/style/H5CSSStyles.h"
#include "platform/compiler.h"

namespace orvane {
namespace {

using YogaLength = YGStyle::ValueRepr;

constexpr YGDisplay kYogaDisplay[] = {YGDisplayFlex, YGDisplayNone};
constexpr YGOverflow kYogaOverflow[] = {YGOverflowVisible, YGOverflowHidden,  YGOverflowScroll,
                                        YGOverflowVisible, YGOverflowVisible, YGOverflowHidden};
constexpr YGWrap kYogaFlexWrap[] = {YGWrapNoWrap, YGWrapWrap, YGWrapWrapReverse};
constexpr YGFlexDirection kYogaFlexDirection[] = {YGFlexDirectionColumn, YGFlexDirectionColumnReverse,
                                                  YGFlexDirectionRow, YGFlexDirectionRowReverse};
constexpr YGJustify kYogaJustify[] = {YGJustifyFlexStart,    YGJustifyCenter,      YGJustifyFlexEnd,
                                      YGJustifySpaceBetween, YGJustifySpaceAround, YGJustifySpaceEvenly};
constexpr YGAlign kYogaAlign[] = {YGAlignAuto,    YGAlignFlexStart, YGAlignCenter,       YGAlignFlexEnd,
                                  YGAlignStretch, YGAlignBaseline,  YGAlignSpaceBetween, YGAlignSpaceAround};

// The computed style holds every other unit as pixels already.
float length_in_pixels(H5CssLength length, const H5Element& element) {
    const bool of_viewport = length.unit == CssUnit::Vw || length.unit == CssUnit::Vh ||
                             length.unit == CssUnit::Vmin || length.unit == CssUnit::Vmax;
    const H5Document* document = of_viewport ? element.get_document() : nullptr;
    return document ? static_cast<float>(document->to_pixels(length, element.get_font_size())) : length.value;
}

// Inline: a style is written with some twenty of these, nearly all in pixels.
OV_ALWAYS_INLINE YogaLength to_yg_value(const H5CssLength& length, const H5Element& element) {
    if (length.unit == CssUnit::Px) [[likely]]
        return YogaLength::ofMaybe<YGUnitPoint>(length.value);
    if (length.unit == CssUnit::None) return YogaLength::ofUndefined();
    if (length.unit == CssUnit::Percent) return YogaLength::ofMaybe<YGUnitPercent>(length.value);
    return YogaLength::ofMaybe<YGUnitPoint>(length_in_pixels(length, element));
}

// Fills a node's style from the computed values, and notes whether a value also took the element's document.
class StyleWriter {
public:
    explicit StyleWriter(const H5Element& element) : element_(element) {}

    bool took_document() const { return took_document_; }
    void note_document() { took_document_ = true; }

    template <typename Field, typename Value>
    void write(Field field, Value value) {
        field = value;
    }

    template <typename Field>
    void write_length(Field field, const H5CssLength& length) {
        if (length.unit != CssUnit::Px && length.unit != CssUnit::None && length.unit != CssUnit::Percent)
            took_document_ = true;
        field = to_yg_value(length, element_);
    }

    template <typename Fields>
    void write_size(Fields fields, const H5CssLength& width, const H5CssLength& height) {
        write_length(fields[YGDimensionWidth], width);
        write_length(fields[YGDimensionHeight], height);
    }

    template <typename Fields>
    void write_edges(Fields fields, const LengthEdges& edges) {
        write_length(fields[YGEdgeLeft], edges.left);
        write_length(fields[YGEdgeTop], edges.top);
        write_length(fields[YGEdgeRight], edges.right);
        write_length(fields[YGEdgeBottom], edges.bottom);
    }

private:
    const H5Element& element_;
    bool took_document_ = false;
};

// What these two read of the computed values lies in the part that StyleMemo compares.
void write_flex_style(StyleWriter& writer, YGStyle& style, const H5CSSStyles& styles) {
    writer.write(style.display(), to_yoga(kYogaDisplay, styles.display));
    writer.write(style.overflow(), to_yoga(kYogaOverflow, styles.overflow));
    writer.write(style.positionType(), styles.position == H5CssPosition::Absolute ? YGPositionTypeAbsolute
                                                                                  : YGPositionTypeRelative);
    writer.write(style.flexDirection(), to_yoga(kYogaFlexDirection, styles.flex_direction));
    writer.write(style.flexWrap(), to_yoga(kYogaFlexWrap, styles.flex_wrap));
    writer.write(style.justifyContent(), to_yoga(kYogaJustify, styles.justify_content));
    writer.write(style.alignContent(), to_yoga(kYogaAlign, styles.align_content));
    writer.write(style.alignItems(), to_yoga(kYogaAlign, styles.align_items));
    writer.write(style.alignSelf(), to_yoga(kYogaAlign, styles.align_self));
    writer.write(style.flexGrow(), YGFloatOptional(styles.flex_grow));
    writer.write(style.flexShrink(), YGFloatOptional(styles.flex_shrink));
    writer.write_length(style.flexBasis(), styles.flex_basis);
    writer.write(style.aspectRatio(),
                 styles.aspect_ratio > 0 ? YGFloatOptional(styles.aspect_ratio) : YGFloatOptional());
}

// An element without a border record has borders of 0, which are written as such rather than left unset:
// yoga then finds each edge at its first look instead of going through the shorthands.
constexpr LengthEdges kNoBorder{H5CssLength::px(0), H5CssLength::px(0), H5CssLength::px(0),
                                H5CssLength::px(0)};

LengthEdges border_widths(const H5CSSStyles& styles) {
    const H5CssBorder* border = styles.border();
    if (!border) return kNoBorder;
    return {border->left.width, border->top.width, border->right.width, border->bottom.width};
}

void write_box_style(StyleWriter& writer, YGStyle& style, const H5ElementTag& element) {
    const H5CSSStyles& styles = element.get_styles();
    H5CssLength width = styles.width;
    H5CssLength height = styles.height;
    if (element.is_fixed_position()) {
        // It is laid out in a space of its own size, of which yoga must not take the percentage again.
        writer.note_document();
        const Size size = H5CssLayout::fixed_size(element);
        if (width.is_percent()) width = H5CssLength::px(size.width);
        if (height.is_percent()) height = H5CssLength::px(size.height);
    }
    writer.write_size(style.dimensions(), width, height);
    writer.write_size(style.minDimensions(), styles.min_width, styles.min_height);
    writer.write_size(style.maxDimensions(), styles.max_width, styles.max_height);
    writer.write_edges(style.margin(), styles.margin);
    writer.write_edges(style.padding(), styles.padding);
    writer.write_edges(style.position(), styles.offsets);
    writer.write_edges(style.border(), border_widths(styles));
}

// The styles that nodes were last given, for alike elements: they mostly share one computed record, and a
// style pass reaches them one after another. An entry is found by the record's address but taken only for
// the same bytes of computed values and border widths, so that a record changed or freed since finds no
// stale style. Nothing that took the document is kept: a viewport unit or a fixed element's own size.
class StyleMemo {
public:
    // Every value that the writers read of a computed record lies in its bytes from the display up to the
    // transform origin.
    static constexpr size_t kFirstByte = offsetof(ComputedValues, display);
    static constexpr size_t kComparedBytes = offsetof(ComputedValues, transform_origin) - kFirstByte;
    static_assert(offsetof(ComputedValues, padding) + sizeof(LengthEdges) <= kFirstByte + kComparedBytes);

    const YGStyle* find(const H5CSSStyles& styles) const {
        const Entry* set = &entries_[set_of(styles)];
        for (const Entry* entry = set; entry != set + kWays; ++entry) {
            if (entry->kept && std::memcmp(&entry->values, values_of(styles), kComparedBytes) == 0 &&
                same_border(entry->border, styles)) {
                return &entry->style;
            }
        }
        return nullptr;
    }

    // The newest entry of a set comes first, and the oldest leaves.
    void keep(const H5CSSStyles& styles, const YGStyle& style) {
        Entry* set = &entries_[set_of(styles)];
        std::memcpy(&set[1], &set[0], sizeof(Entry));
        set->kept = true;
        std::memcpy(&set->values, values_of(styles), kComparedBytes);
        set->border = border_widths(styles);
        std::memcpy(&set->style, &style, sizeof(YGStyle));
    }

private:
    static constexpr size_t kWays = 2;
    static constexpr size_t kSets = 16;

    struct Entry {
        bool kept = false;
        std::array<std::byte, kComparedBytes> values{};
        LengthEdges border;
        YGStyle style;
    };
    static_assert(kWays == 2 && std::is_trivially_copyable_v<Entry>);

    static const std::byte* values_of(const H5CSSStyles& styles) {
        return reinterpret_cast<const std::byte*>(static_cast<const ComputedValues*>(&styles)) + kFirstByte;
    }

    // By field, since a length's padding byte is not kept by every copy; the value by its bits, as the
    // record's bytes are compared.
    static bool same_length(const H5CssLength& a, const H5CssLength& b) {
        return std::bit_cast<uint32_t>(a.value) == std::bit_cast<uint32_t>(b.value) && a.unit == b.unit &&
               a.is_keyword == b.is_keyword && a.keyword == b.keyword;
    }

    static bool same_border(const LengthEdges& kept, const H5CSSStyles& styles) {
        const H5CssBorder* border = styles.border();
        if (!border) {
            return same_length(kept.left, kNoBorder.left) && same_length(kept.top, kNoBorder.top) &&
                   same_length(kept.right, kNoBorder.right) && same_length(kept.bottom, kNoBorder.bottom);
        }
        return same_length(kept.left, border->left.width) && same_length(kept.top, border->top.width) &&
               same_length(kept.right, border->right.width) && same_length(kept.bottom, border->bottom.width);
    }

    static size_t set_of(const H5CSSStyles& styles) {
        const auto address = reinterpret_cast<uintptr_t>(&styles);
        return kWays * static_cast<size_t>(((address >> 4) * 0x9E3779B97F4A7C15ULL) >> 60);
    }

    std::array<Entry, kWays * kSets> entries_;
};

// Host thread only, like all layout.
StyleMemo style_memo;

}  // namespace

void H5CssLayout::setup_style(H5ElementTag& element) {
    const H5CSSStyles& styles = element.get_styles();
    if (const YGStyle* style = style_memo.find(styles)) return apply_style(*style, element);
    YGStyle style;
    StyleWriter writer(element);
    write_flex_style(writer, style, styles);
    write_box_style(writer, style, element);
    if (!writer.took_document()) style_memo.keep(styles, style);
    apply_style(style, element);
}

// Nothing else writes a node's style but set_offset, whose edges setup_style writes too, so the same inputs
// give the same bytes, and bytes that differ are a change.
void H5CssLayout::apply_style(const YGStyle& style, H5ElementTag& element) {
    static_assert(std::is_trivially_copyable_v<YGStyle>);
    YGStyle& current = node()->getStyle();
    const bool changed = std::memcmp(&current, &style, sizeof(YGStyle)) != 0;
    if (changed) std::memcpy(&current, &style, sizeof(YGStyle));
    // A measured size may depend on any other style, and a root's place depends on the viewport.
    if (changed) {
        mark_style_dirty();
    } else if (remeasure_ == Remeasure::OnRestyle || !has_parent()) {
        mark_dirty();
    }
    // What else moves an element without changing its layout box, its position kind and its transform,
    // forgets its geometry where it is read.
    if (changed) element.invalidate_geometry();
}

void H5CssLayout::set_offset(Edge edge, const H5CssLength& offset) {
    node()->getStyle().position()[to_yoga(kYogaEdge, edge)] = to_yg_value(offset, element());
    mark_style_dirty();
}

Size H5CssLayout::fixed_size(const H5ElementTag& element) {
    const H5Document* document = element.get_document();
    if (!document) return {};
    const auto resolve = [&](const H5CssLength& length, int viewport) {
        return length.is_percent() ? length.resolve(static_cast<float>(viewport))
                                   : length_in_pixels(length, element);
    };
    const H5CSSStyles& styles = element.get_styles();
    return {resolve(styles.width, document->get_width()),
            resolve(styles.height, document->get_viewport_height())};
}

}  // namespace orvane
