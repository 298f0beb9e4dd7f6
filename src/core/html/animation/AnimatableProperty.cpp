/*
 * Builds a compile-time table that ties each animatable property name to its initial value, its
 * effect on the page and four handlers. A Field type knows how to read and store one place in the
 * computed style, and FieldHandlers turns it into plain functions that share one signature for all
 * value types. The make handlers read the style's current values into a typed track or transition.
 * The apply handlers cast that object back to its type, work out the value at a given time and
 * store it if it differs. Callers reach all this through an entry found by name or through the
 * whole table.
 */
#include "core/html/animation/AnimatableProperty.h"

#include <algorithm>

#include "core/html/animation/H5CssTransition.h"
#include "core/html/animation/Track.h"

namespace orvane {
namespace {

// ---- Fields: where a property lives in the computed style. `Path` is a chain of member pointers. ----

template <auto... Path>
struct StyleField {
    // The fold applies the member pointers from left to right: for offsets and left it reads
    // (styles.*offsets).*left. The plain auto return type makes the result a copy, so
    // FieldHandlers gets a value type for T, not a reference.
    static auto read(const H5CSSStyles& styles) { return (styles.*....*Path); }

    template <typename T>
    static void store(H5CSSStyles& styles, const T& value, const H5ElementTag& element) {
        // The choice depends on the deduced type of the value. A width goes through set_length,
        // which also receives the element, while an opacity is simply assigned.
        if constexpr (std::is_same_v<T, H5CssLength>) {
            styles.set_length((styles.*....*Path), value, element);
        } else {
            (styles.*....*Path) = value;
        }
    }
};

// `Member` is one of the effects, `Part` a member of it. The record is made by the first value that is not
// the default.
template <auto Member, auto... Part>
struct EffectField {
    static auto read(const H5CSSStyles& styles) { return ((styles.effect_values().*Member).*....*Part); }

    template <typename T>
    static void store(H5CSSStyles& styles, const T& value, const H5ElementTag& element) {
        // Copies the whole effect, changes one part and writes the whole back, so animating the
        // stroke width keeps the stroke colour. When Part is empty the fold is the effect itself,
        // and the assignment replaces all of it.
        auto effect = styles.effect_values().*Member;
        (effect.*....*Part) = value;
        if constexpr (std::is_same_v<decltype(effect), H5CssBoxShadow>) {
            styles.set_box_shadow(effect, element);
        } else {
            styles.set_effect<Member>(effect);
        }
    }
};

// The border and background records are made by the first write.
template <auto Side>
struct BorderWidthField {
    static H5CssLength read(const H5CSSStyles& styles) {
        // The border record may not exist yet, and reading must not create it, so an absent one
        // counts as zero width.
        return styles.border() ? (styles.border()->*Side).width : css_length_zero;
    }
    static void store(H5CSSStyles& styles, const H5CssLength& width, const H5ElementTag& element) {
        styles.set_length((styles.ensure_border().*Side).width, width, element);
    }
    // Keyframes are blended as the widths they give, so a percentage is no width at every point between.
    static H5CssLength read_keyframe(const H5PropertyValue& declaration, H5ElementTag& element) {
        return H5CssBorderEdge::usable_width(read_keyframe_value<H5CssLength>(declaration, element));
    }
};

// `WhenAbsent` is the value of a style without a background record.
template <auto WhenAbsent, auto... Path>
struct BackgroundField {
    using Value = std::remove_const_t<decltype(WhenAbsent)>;

    static Value read(const H5CSSStyles& styles) {
        return styles.background() ? ((*styles.background()).*....*Path) : WhenAbsent;
    }
    static void store(H5CSSStyles& styles, const Value& value, const H5ElementTag&) {
        (styles.ensure_background().*....*Path) = value;
    }
};

// ---- The handlers of a field ----

template <typename Field>
struct FieldHandlers {
    using T = decltype(Field::read(std::declval<const H5CSSStyles&>()));

    static std::unique_ptr<TrackBase> make_track(const AnimatablePropertyEntry& property,
                                                 const H5CSSStyles& styles) {
        // Detects whether the field supplies its own keyframe reader. BorderWidthField does, and
        // its function is handed to the track; the other fields here leave the track with its
        // two-argument constructor.
        if constexpr (requires { &Field::read_keyframe; }) {
            return std::unique_ptr<TrackBase>(
                new Track<T>(property, Field::read(styles), Field::read_keyframe));
        } else {
            return std::unique_ptr<TrackBase>(new Track<T>(property, Field::read(styles)));
        }
    }

    // Both ends are read through the same Field that later stores the blended value, so the two
    // styles must already hold their final values for this property when this is called.
    static std::unique_ptr<H5CssTransitionBase> make_transition(const AnimatablePropertyEntry& property,
                                                                const H5CSSStyles& from,
                                                                const H5CSSStyles& to) {
        return std::unique_ptr<H5CssTransitionBase>(
            new H5CssTransition<T>(property, Field::read(from), Field::read(to)));
    }

    static bool apply_track(const TrackBase& track, float t, const H5CssAnimation& animation,
                            H5CSSStyles& styles, const H5ElementTag& element) {
        // The cast is unchecked, so the track must come from this entry's make_track. Even a track
        // with the same T would do harm: one made for width and applied through the entry for
        // height would write its value into the height.
        return store_if_changed(styles, static_cast<const Track<T>&>(track).value_at(t, animation), element);
    }

    static bool apply_transition(const H5CssTransitionBase& transition, float t, H5CSSStyles& styles,
                                 const H5ElementTag& element) {
        return store_if_changed(styles, static_cast<const H5CssTransition<T>&>(transition).value_at(t),
                                element);
    }

    // The result tells the caller whether the style really changed, and so whether the entry's
    // effect, such as a new layout, is due.
    static bool store_if_changed(H5CSSStyles& styles, const T& value, const H5ElementTag& element) {
        // Comparing first also avoids needless records: a zero border width on a style without a
        // border equals what read() returns, so store() and its ensure_border() are never reached.
        if (is_same_value(value, Field::read(styles))) return false;
        Field::store(styles, value, element);
        return true;
    }
};

template <typename Field>
constexpr AnimatablePropertyEntry animatable(Atom name, std::string_view initial_value, StyleChange effect) {
    using Handlers = FieldHandlers<Field>;
    // The values are positional and must follow the member order of AnimatablePropertyEntry. The
    // handlers are static functions without state, so an entry is only constants and pointers and
    // can be built at compile time.
    return {name,
            initial_value,
            effect,
            Handlers::make_track,
            Handlers::make_transition,
            Handlers::apply_track,
            Handlers::apply_transition};
}

// ---- The table ----

constexpr auto make_animatable_table() {
    using namespace atoms;
    using enum StyleChange;
    using Values = ComputedValues;
    using Sides = LengthEdges;
    using Background = H5CssBackground;
    using Effects = H5CssEffects;
    using Position = H5CssBackgroundPosition;
    // Has to be constexpr because it is passed as a template argument. It agrees with the "0% 0%"
    // given as the initial value of the background position.
    constexpr Position kOrigin{H5CssLength::percent(0), H5CssLength::percent(0)};

    // clang-format off
    return std::to_array({
        animatable<StyleField<&Values::position>>(kPosition, "relative", Layout),
        animatable<StyleField<&Values::visibility>>(kVisibility, "visible", Paint),
        animatable<StyleField<&Values::width>>(kWidth, "auto", Layout),
        animatable<StyleField<&Values::height>>(kHeight, "auto", Layout),
        animatable<StyleField<&Values::min_width>>(kMinWidth, "0", Layout),
        animatable<StyleField<&Values::max_width>>(kMaxWidth, "none", Layout),
        animatable<StyleField<&Values::min_height>>(kMinHeight, "0", Layout),
        animatable<StyleField<&Values::max_height>>(kMaxHeight, "none", Layout),
        animatable<StyleField<&Values::offsets, &Sides::left>>(kLeft, "auto", Layout),
        animatable<StyleField<&Values::offsets, &Sides::top>>(kTop, "auto", Layout),
        animatable<StyleField<&Values::offsets, &Sides::right>>(kRight, "auto", Layout),
        animatable<StyleField<&Values::offsets, &Sides::bottom>>(kBottom, "auto", Layout),
        animatable<StyleField<&Values::margin, &Sides::left>>(kMarginLeft, "0", Layout),
        animatable<StyleField<&Values::margin, &Sides::top>>(kMarginTop, "0", Layout),
        animatable<StyleField<&Values::margin, &Sides::right>>(kMarginRight, "0", Layout),
        animatable<StyleField<&Values::margin, &Sides::bottom>>(kMarginBottom, "0", Layout),
        animatable<BorderWidthField<&H5CssBorder::left>>(kBorderLeftWidth, "auto", Layout),
        animatable<BorderWidthField<&H5CssBorder::top>>(kBorderTopWidth, "auto", Layout),
        animatable<BorderWidthField<&H5CssBorder::right>>(kBorderRightWidth, "auto", Layout),
        animatable<BorderWidthField<&H5CssBorder::bottom>>(kBorderBottomWidth, "auto", Layout),
        animatable<StyleField<&Values::padding, &Sides::left>>(kPaddingLeft, "0", Layout),
        animatable<StyleField<&Values::padding, &Sides::top>>(kPaddingTop, "0", Layout),
        animatable<StyleField<&Values::padding, &Sides::right>>(kPaddingRight, "0", Layout),
        animatable<StyleField<&Values::padding, &Sides::bottom>>(kPaddingBottom, "0", Layout),
        animatable<StyleField<&Values::color>>(kColor, "auto", Paint),
        animatable<StyleField<&Values::opacity>>(kOpacity, "1", Paint),
        animatable<BackgroundField<web_color_zero, &Background::color>>(kBackgroundColor, "transparent", Paint),
        animatable<BackgroundField<H5CssLength{}, &Background::position, &Position::x>>(kBackgroundPositionX, "0%", Paint),
        animatable<BackgroundField<H5CssLength{}, &Background::position, &Position::y>>(kBackgroundPositionY, "0%", Paint),
        animatable<BackgroundField<kOrigin, &Background::position>>(kBackgroundPosition, "0% 0%", Paint),
        animatable<BackgroundField<H5CssBackgroundSize{}, &Background::size>>(kBackgroundSize, "auto", Paint),
        animatable<StyleField<&Values::transform>>(kTransform, "none", Geometry),
        animatable<StyleField<&Values::transform_origin>>(kTransformOrigin, "50% 50%", Geometry),
        animatable<EffectField<&Effects::text_shadow>>(kTextShadow, "none", Paint),
        animatable<StyleField<&Values::z_index>>(kZIndex, "0", Paint),
        animatable<EffectField<&Effects::box_shadow>>(kBoxShadow, "none", Paint),
        animatable<EffectField<&Effects::text_stroke>>(kTextStroke, "0 black", Paint),
        animatable<EffectField<&Effects::text_stroke, &TextStroke::width>>(kTextStrokeWidth, "0", Paint),
        animatable<EffectField<&Effects::text_stroke, &TextStroke::color>>(kTextStrokeColor, "black", Paint),
    });
    // clang-format on
}

// Being constant and of static storage, the table needs no start-up code and no lock, and pointers
// into it stay valid for the whole run.
constexpr auto kAnimatableTable = make_animatable_table();

}  // namespace

// Some entries overlap: the background position and its x and y, or the text stroke and its width
// and colour, write to the same storage. When several of them are applied to one style, the later
// write wins for the part they share.
std::span<const AnimatablePropertyEntry> animatable_properties() {
    return kAnimatableTable;
}

const AnimatablePropertyEntry* find_animatable_property(Atom name) {
    // Compares names one by one from the start, so a name that is not in the table costs a pass
    // over all entries.
    const auto entry = std::ranges::find(kAnimatableTable, name, &AnimatablePropertyEntry::name);
    // Returns the address of the table's own entry, not of a copy, so the caller may keep it and
    // must not delete it.
    return entry == kAnimatableTable.end() ? nullptr : &*entry;
}

}  // namespace orvane
