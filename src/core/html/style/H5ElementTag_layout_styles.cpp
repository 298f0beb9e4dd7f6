// The layout-style pass: from the declared style to the font and the layout half of the computed style.
#include <algorithm>
#include <utility>

#include "common/public/Profiler.h"
#include "core/html/document/H5Document.h"
#include "core/html/document/H5DocumentContainer.h"
#include "core/html/layout/H5CssLayout.h"
#include "core/html/style/H5CssStyleReader.h"
#include "core/html/style/font_size.h"
#include "core/html/style/style_sharing.h"

namespace orvane {
namespace {

using EdgeNames = EdgesOf<Atom>;

// The order is left, top, right, bottom, as in read_edges, and not the top, right, bottom, left of
// CSS shorthands. The names are matched by place, so swapping two would exchange those edges
// without an error.
constexpr EdgeNames kOffsetNames{atoms::kLeft, atoms::kTop, atoms::kRight, atoms::kBottom};
constexpr EdgeNames kMarginNames{atoms::kMarginLeft, atoms::kMarginTop, atoms::kMarginRight,
                                 atoms::kMarginBottom};
constexpr EdgeNames kPaddingNames{atoms::kPaddingLeft, atoms::kPaddingTop, atoms::kPaddingRight,
                                  atoms::kPaddingBottom};

// Has to list each property that parse_font reads. One missing here would be ignored on an element
// that declares no other font property, since that element simply copies its parent's font.
constexpr Atom kFontPropertyNames[] = {atoms::kFontSize, atoms::kFontFamily, atoms::kFontWeight,
                                       atoms::kFontStyle, atoms::kTextDecoration};

// The fallback applies edge by edge: with only margin-left declared, the other three margins still
// get the fallback.
LengthEdges read_edges(const H5CssStyleReader& reader, const EdgeNames& names, H5CssLength fallback) {
    return {reader.read_length(names.left, fallback), reader.read_length(names.top, fallback),
            reader.read_length(names.right, fallback), reader.read_length(names.bottom, fallback)};
}

// A page asks for the web's flex defaults with <meta flex="default">.
bool uses_web_defaults(const H5Document& document) {
    // A page without this meta gives null and keeps the engine's own defaults. The comparison is
    // exact, so "Default" does not count.
    const std::string* flex = document.find_meta(atoms::kFlex);
    return flex && *flex == "default";
}

// overflow-style wins unless it is missing or "auto"; then the -ms- name is read instead. If that
// gives Auto as well, the result is Scrollbar, so callers do not see Auto.
OverflowStyle read_overflow_style(const H5CssStyleReader& reader) {
    static const Atom kMsOverflowStyle("-ms-overflow-style");
    const bool is_auto = reader.read_text(atoms::kOverflowStyle, "auto") == "auto";
    const auto style = reader.read_keyword(is_auto ? kMsOverflowStyle : atoms::kOverflowStyle,
                                           kOverflowStyleKeywords, OverflowStyle::Auto);
    return style == OverflowStyle::Auto ? OverflowStyle::Scrollbar : style;
}

void read_box_behaviour(const H5CssStyleReader& reader, H5CSSStyles& styles) {
    // An element that declares no display is a flex container, which is why the flex values are
    // read for every element.
    styles.display = reader.read_keyword(atoms::kDisplay, kDisplayKeywords, Display::Flex);
    styles.position = reader.read<H5CssPosition>(atoms::kPosition);
    // Undeclared visibility is stored as Inherit and not resolved here. get_visibility looks up
    // the parents when asked, so a parent's change needs no new record for its children. White
    // space, by contrast, is resolved through inheritance while reading.
    styles.visibility =
        reader.read_keyword(atoms::kVisibility, H5CssVisibility::kKeywords, H5CssVisibility::Inherit);
    styles.white_space =
        reader.read_keyword(atoms::kWhiteSpace, kWhiteSpaceKeywords, WhiteSpace::Normal, Inherit::Yes);
    styles.z_index = static_cast<int16_t>(reader.read_int(atoms::kZIndex, 0));

    const Overflow overflow = reader.read_keyword(atoms::kOverflow, kOverflowKeywords, Overflow::Visible);
    // Auto is stored as Visible, so only a declared "scroll" goes on to read the overflow style.
    // For other values the record keeps the overflow_style it had.
    styles.overflow = overflow == Overflow::Auto ? Overflow::Visible : overflow;
    if (overflow == Overflow::Scroll) styles.overflow_style = read_overflow_style(reader);
}

// The "flex" shorthand is not among these: it has no effect.
void read_flex_values(const H5CssStyleReader& reader, const H5ElementTag& element, bool web_defaults,
                      H5CSSStyles& styles) {
    // Decides only the fallback, and a declared flex-direction still wins. On a page without the
    // meta, an element holding two block elements stacks them in a column and does not shrink;
    // with the meta it sets them in a row with a shrink factor of 1.
    const bool row_by_default = web_defaults || element.has_only_text_children();
    styles.flex_direction = reader.read_keyword(atoms::kFlexDirection, kFlexDirectionKeywords,
                                                row_by_default ? FlexDirection::Row : FlexDirection::Column);
    styles.flex_wrap = reader.read_keyword(atoms::kFlexWrap, kFlexWrapKeywords, FlexWrap::Nowrap);
    styles.justify_content =
        reader.read_keyword(atoms::kJustifyContent, kJustifyKeywords, Justify::FlexStart);
    styles.align_items = reader.read_keyword(atoms::kAlignItems, kAlignKeywords, Align::Stretch);
    styles.align_content = reader.read_keyword(atoms::kAlignContent, kAlignKeywords, Align::FlexStart);
    // Auto leaves the choice to the parent's align-items, as in CSS.
    styles.align_self = reader.read_keyword(atoms::kAlignSelf, kAlignKeywords, Align::Auto);
    styles.flex_grow = reader.read_float(atoms::kFlexGrow, 0);
    styles.flex_shrink = reader.read_float(atoms::kFlexShrink, web_defaults ? 1 : 0);
    styles.flex_basis = reader.read_length(atoms::kFlexBasis, css_length_auto);
    styles.aspect_ratio = reader.read_float(atoms::kAspectRatio, 0);
}

// `name` is "width" or "height". Pictures also take it from their attribute of that name.
H5CssLength read_size(const H5CssStyleReader& reader, const H5ElementTag& element, Atom name) {
    // Only these kinds look at the attribute; a width attribute on another element has no effect
    // on its size.
    const bool is_picture = element.is_kind(ElementKind::Image | ElementKind::Video | ElementKind::Canvas);
    const AttributeValue attribute = is_picture ? element.find_attribute(name) : std::nullopt;
    // The attribute is merely the fallback, so the style wins: a picture with the attribute
    // width="100" and the style width: 50px is 50 pixels wide. With neither, the size is auto.
    return reader.read_length(name, attribute ? reader.parse_length_value(*attribute) : css_length_auto);
}

// The fallbacks are chosen to leave layout free: a minimum of zero and a maximum of none set no
// limit. An undeclared offset is auto and not zero, since zero would pin that edge.
void read_box_lengths(const H5CssStyleReader& reader, const H5ElementTag& element, H5CSSStyles& styles) {
    styles.width = read_size(reader, element, atoms::kWidth);
    styles.height = read_size(reader, element, atoms::kHeight);
    styles.min_width = reader.read_length(atoms::kMinWidth, css_length_zero);
    styles.min_height = reader.read_length(atoms::kMinHeight, css_length_zero);
    styles.max_width = reader.read_length(atoms::kMaxWidth, css_length_none);
    styles.max_height = reader.read_length(atoms::kMaxHeight, css_length_none);
    styles.offsets = read_edges(reader, kOffsetNames, css_length_auto);
    styles.margin = read_edges(reader, kMarginNames, css_length_zero);
    styles.padding = read_edges(reader, kPaddingNames, css_length_zero);
}

// An edge without a declared width falls back to medium, as in CSS, and not to zero. The caller
// must therefore check first that a border is declared, or plain elements would gain widths.
void read_border_widths(const H5CssStyleReader& reader, H5CssBorder& border) {
    const auto read = [&](Atom name) {
        return H5CssBorderEdge::usable_width(
            reader.read_length(name, css_length_medium, kBorderWidthKeywords));
    };
    border.left.width = read(atoms::kBorderLeftWidth);
    border.top.width = read(atoms::kBorderTopWidth);
    border.right.width = read(atoms::kBorderRightWidth);
    border.bottom.width = read(atoms::kBorderBottomWidth);
}

void read_transform(const H5CssStyleReader& reader, H5ElementTag& element, H5CSSStyles& styles) {
    constexpr H5CssTransformOrigin kCentre{H5CssLength::percent(50), H5CssLength::percent(50)};
    const H5CssTransformOrigin origin = reader.read(atoms::kTransformOrigin, kCentre);
    // Compared before the new origin is stored, because afterwards the old one is gone and a
    // change could not be seen.
    if (origin != styles.transform_origin) element.invalidate_geometry();
    styles.transform_origin = origin;

    const H5PropertyValue* declaration = reader.find(atoms::kTransform);
    // Stays at its default when nothing is declared, so removing the declaration also resets the
    // stored transform below.
    H5CssTransform transform;
    if (declaration) {
        const auto& functions = declaration->as<H5CssTransformList>();
        Size box;
        // The box matters only to percentages, such as a shift by half the element's own width.
        // Other transforms are resolved without asking for the size.
        if (functions.has_percentages()) element.get_box_size(box);
        transform = functions.resolve(box, reader);
    }
    if (styles.set_transform(transform)) element.invalidate_geometry();
}

// The profile zone lasts as long as the function, so it measures the merge alone.
void merge_inline_style(H5ElementTag& element) {
    OV_PROFILE_ZONE("orvane::H5ElementTag::parse_layout_styles", "combine_style");
    element.combine_inline_style();
}

void read_layout_styles(H5ElementTag& element, const H5Document& document, H5CSSStyles& styles) {
    OV_PROFILE_ZONE("orvane::H5ElementTag::parse_layout_styles", "parse_basestyle");
    // The font is settled before the reader is made, so that whatever the reads below take from
    // the element's font is the new one.
    element.parse_font();

    const H5CssStyleReader reader(element);
    // A copy, since read_box_behaviour overwrites the position in the same record.
    const H5CssPosition position = styles.position;
    read_box_behaviour(reader, styles);
    // The position kind moves the element without changing its layout box: a fixed one leaves its parent.
    if (styles.position != position) element.invalidate_geometry();
    read_flex_values(reader, element, uses_web_defaults(document), styles);
    read_box_lengths(reader, element, styles);
    // Three cases: a declared border makes the record if needed and reads its widths; a record
    // without a declaration has its widths set to zero; with neither, no record is made.
    if (element.get_declared_style().has_border()) {
        read_border_widths(reader, styles.ensure_border());
    } else if (H5CssBorder* border = styles.mutable_border()) {
        // Only an animation can have left widths here.
        border->left.width = border->top.width = border->right.width = border->bottom.width = css_length_zero;
    }
    read_transform(reader, element, styles);
}

}  // namespace

// Brings this element's font and layout styles up to date, then those of its children. The result
// tells the parent whether this element has a z-index other than 0, and so whether the children
// need sorting. An early return answers false.
bool H5ElementTag::parse_layout_styles(bool force) {
    if (!force && !is_dirty(Dirty::LayoutStyles)) return false;
    const H5Document* document = get_document();
    // Leaves the dirty flag as it is, so the work is still due once the element has a document.
    if (!document) return false;
    OV_PROFILE_ZONE("orvane::H5ElementTag::parse_layout_styles");

    clear_dirty(Dirty::ForAncestor);
    // Comes before the search for a donor and before the reads, so that both start from a declared
    // style that includes the inline declarations.
    merge_inline_style(*this);
    // Null when there is nothing to share with; the element then reads its own styles and offers
    // them to nobody.
    StyleDonors* donors = StyleDonors::of_parent_of(*this);
    if (const StyleDonors::Result donor =
            donors ? donors->find(StylePass::Layout, *this) : StyleDonors::Result{};
        donor.record) {
        // The font lies outside the style record, so adopting the record alone would leave the old
        // font. parse_font does not run on this path.
        font_ = *donor.font;
        // What moves the element without changing its layout box, as read_layout_styles tells it.
        const H5CSSStyles& before = get_styles();
        // The comparison has to precede adopt, which replaces the record that `before` refers to.
        if (before.position != donor.record->position ||
            before.transform_origin != donor.record->transform_origin ||
            !(before.transform == donor.record->transform)) {
            invalidate_geometry();
        }
        styles_.adopt(donor.record);
    } else {
        const H5CSSStyles* before = &get_styles();
        // The old record must outlast begin_update and end_update, because donors->add is given it
        // after the new one is in place.
        if (donors) SharedStyles::retain(before);
        H5CSSStyles& styles = styles_.begin_update();
        read_layout_styles(*this, *document, styles);
        styles_.end_update(styles, may_share_styles(*this));
        if (donors) donors->add(StylePass::Layout, *this, before);
    }
    // From here on an adopted record and a freshly read one are treated alike. These steps read
    // the new record, so they must follow both branches.
    update_scroll_container();
    set_z_index(get_styles().z_index);
    place_layout_node();
    // The paint half and the layout node are now behind the new styles. parse_render_styles clears
    // the first flag and setup_yoga_style the second.
    set_dirty(Dirty::RenderStyles | Dirty::LayoutNode);
    tag_flags_.has_transition_name = declared_style_.find(atoms::kTransitionName) != nullptr;
    // Clean before the children's turn, so that they may rely on this element's font.
    H5Element::parse_layout_styles(force);

    OV_PROFILE_ZONE("orvane::H5ElementTag::parse_layout_styles", "parse_children");
    bool child_has_z_index = false;
    StyleDonors::walk_children(*this, children_.size(), donors, StylePass::Layout, [&] {
        for (const auto& child : children_) {
            // By name where the class keeps to a tag's (see kOwnStyles): most children have nothing to read,
            // and the table lies on a line that the pass reads for nothing else.
            H5ElementTag* tag = child->as_tag();
            // The right side of |= is evaluated for every child. A short-circuiting "or" would
            // stop styling the children after the first one with a z-index.
            child_has_z_index |= tag && !tag->is_kind(kOwnStyles)
                                     ? tag->H5ElementTag::parse_layout_styles(force)
                                     : child->parse_layout_styles(force);
        }
    });
    if (child_has_z_index) sort_children();
    return z_index_ != 0;
}

// A narrow refresh that rereads the two sizes and the aspect ratio, leaving the other styles
// alone. Since read_size also looks at a picture's attributes, a change to those is picked up as
// well.
void H5ElementTag::refresh_size() {
    if (!get_document()) return;
    const H5CssStyleReader reader(*this);
    H5CSSStyles& styles = mutable_styles();
    styles.width = read_size(reader, *this, atoms::kWidth);
    styles.height = read_size(reader, *this, atoms::kHeight);
    styles.aspect_ratio = reader.read_float(atoms::kAspectRatio, 0);
    // After the writes, because it hands the finished styles to the layout node.
    setup_yoga_style();
    mark_need_update();
}

// A fixed element is laid out on its own, against the window.
void H5ElementTag::place_layout_node() {
    // The old flag is needed below to tell an element that has just stopped being fixed from one
    // that never was.
    const bool was_fixed = tag_flags_.laid_out_alone;
    tag_flags_.laid_out_alone = is_fixed_position();
    H5CssLayout* layout = get_layout();
    if (!layout) return;

    H5ElementTag* parent = get_parent_element();
    if (tag_flags_.laid_out_alone) {
        // Without a layout parent, the element takes no room among its siblings.
        layout->detach();
    } else if (was_fixed && parent && !layout->has_parent() && !parent->is_kind(ElementKind::TextField)) {
        // Reached only when the element was fixed and has no layout parent yet, so a node already
        // in place is not inserted twice.
        parent->layout_insert_child(*this);
    }
}

void H5ElementTag::parse_font() {
    OV_PROFILE_ZONE("orvane::H5ElementTag::parse_layout_styles", "parse_font");
    // Most elements say nothing about their font, and so have their parent's.
    const H5ElementTag* parent = get_parent_element();
    // The parent's font is copied only if it has been set (a size other than 0) and is current.
    // That is why parse_layout_styles makes an element clean before it turns to its children.
    if (parent && parent->font_.size != 0 && !parent->is_dirty(Dirty::LayoutStyles) &&
        std::ranges::none_of(kFontPropertyNames, [this](Atom name) { return declared_style_.find(name); })) {
        font_ = parent->font_;
        return;
    }

    H5Document* document = get_document();
    if (!document) return;
    const H5CssStyleReader reader(*this);
    const int default_size = document->container().get_default_font_size();
    // Undeclared, the size is simply the parent's: under a parent of 20 it stays 20. An element
    // without a parent starts from the host's default.
    int size = parent ? parent->get_font_size() : default_size;
    if (const H5PropertyValue* declaration = reader.find(atoms::kFontSize)) {
        // The parent's size is passed in as the base for relative sizes. A negative result is
        // raised to 0 below, since casting -1 to uint32_t would give 4294967295.
        size = resolve_font_size(declaration->as_length(kFontSizeKeywords), size, default_size, *document);
    }
    // A size of 0 gives the host's default.
    font_ = document->get_font(reader.read_text(atoms::kFontFamily, "inherit", Inherit::Yes),
                               static_cast<uint32_t>(std::max(size, 0)),
                               reader.read_text(atoms::kFontWeight, "normal", Inherit::Yes),
                               reader.read_text(atoms::kFontStyle, "normal", Inherit::Yes),
                               reader.read_text(atoms::kTextDecoration, "none", Inherit::Yes));
}

// With own_only the stored value comes back as it is, Inherit included. Otherwise the nearest
// ancestor that names a visibility decides, and Inherit is returned if none does.
H5CssVisibility H5ElementTag::get_visibility(bool own_only) const {
    H5CssVisibility visibility = get_styles().visibility;
    if (own_only) return visibility;
    for (const H5ElementTag* element = get_parent_element();
         visibility == H5CssVisibility::Inherit && element; element = element->get_parent_element()) {
        visibility = element->get_styles().visibility;
    }
    return visibility;
}

// Not kept in the style record: each call reads the declarations, with inheritance, and gives an
// empty text when there is no cursor.
std::string_view H5ElementTag::get_cursor() const {
    return H5CssStyleReader(*this).read_text(atoms::kCursor, {}, Inherit::Yes);
}

void H5ElementTag::set_z_index(int16_t z_index) {
    // An unchanged value must not reach the sort, as each layout-style pass calls this.
    if (z_index == z_index_) return;
    z_index_ = z_index;
    if (H5ElementTag* parent = get_parent_element()) parent->sort_children();
}

void H5ElementTag::setup_yoga_style() {
    OV_PROFILE_ZONE("orvane::H5ElementTag::setup_yoga_style");
    if (H5CssLayout* layout = get_layout()) layout->setup_style(*this);
    // Cleared even without a layout node, when there is nothing to set up.
    clear_dirty(Dirty::LayoutNode);
}

// Applies styles that are already computed, without reading any declaration again.
void H5ElementTag::refresh_layout_style() {
    setup_yoga_style();
    set_z_index(get_styles().z_index);
}

}  // namespace orvane
