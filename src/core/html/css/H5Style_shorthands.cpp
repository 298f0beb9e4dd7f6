// Shorthand expansion: how one declaration becomes the longhands that the style passes read.
#include <algorithm>
#include <array>
#include <span>

#include "common/public/number_util.h"
#include "common/public/string_util.h"
#include "core/html/css/H5CssAnimation.h"
#include "core/html/css/H5Style.h"
#include "core/html/css/css_text.h"
#include "core/html/css/image_values.h"

namespace orvane {
namespace {

// Clockwise, from the top side or the top-left corner.
using FourNames = std::array<Atom, 4>;

constexpr FourNames kMarginNames = {atoms::kMarginTop, atoms::kMarginRight, atoms::kMarginBottom,
                                    atoms::kMarginLeft};
constexpr FourNames kPaddingNames = {atoms::kPaddingTop, atoms::kPaddingRight, atoms::kPaddingBottom,
                                     atoms::kPaddingLeft};
// A side's index in this table is also its index in the width, style and colour tables below, so
// "border-left", found at 3 here, leads to entry 3 of each. Reordering one table alone would send
// values to the wrong side.
constexpr FourNames kBorderSideNames = {atoms::kBorderTop, atoms::kBorderRight, atoms::kBorderBottom,
                                        atoms::kBorderLeft};
constexpr FourNames kBorderWidthNames = {atoms::kBorderTopWidth, atoms::kBorderRightWidth,
                                         atoms::kBorderBottomWidth, atoms::kBorderLeftWidth};
constexpr FourNames kBorderStyleNames = {atoms::kBorderTopStyle, atoms::kBorderRightStyle,
                                         atoms::kBorderBottomStyle, atoms::kBorderLeftStyle};
constexpr FourNames kBorderColorNames = {atoms::kBorderTopColor, atoms::kBorderRightColor,
                                         atoms::kBorderBottomColor, atoms::kBorderLeftColor};
// The X and Y tables keep the same corner order, because a corner's position here picks its entry
// in both.
constexpr FourNames kRadiusNames = {atoms::kBorderTopLeftRadius, atoms::kBorderTopRightRadius,
                                    atoms::kBorderBottomRightRadius, atoms::kBorderBottomLeftRadius};
constexpr FourNames kRadiusXNames = {atoms::kBorderTopLeftRadiusX, atoms::kBorderTopRightRadiusX,
                                     atoms::kBorderBottomRightRadiusX, atoms::kBorderBottomLeftRadiusX};
constexpr FourNames kRadiusYNames = {atoms::kBorderTopLeftRadiusY, atoms::kBorderTopRightRadiusY,
                                     atoms::kBorderBottomRightRadiusY, atoms::kBorderBottomLeftRadiusY};
constexpr FourNames kShadowLengthNames = {atoms::kBoxShadowOffsetX, atoms::kBoxShadowOffsetY,
                                          atoms::kBoxShadowBlurRadius, atoms::kBoxShadowSpreadRadius};

// A longhand such as "border-left-width" does not by itself give an element a border.
constexpr Atom kNamesThatMakeBorder[] = {atoms::kBorder,       atoms::kBorderTop,       atoms::kBorderRight,
                                         atoms::kBorderBottom, atoms::kBorderLeft,      atoms::kBorderWidth,
                                         atoms::kBorderStyle,  atoms::kBorderColor,     atoms::kBorderRadius,
                                         atoms::kBorderImage,  atoms::kBorderImageSlice};

// names.size() when `name` is not among them.
size_t position_among(std::span<const Atom> names, Atom name) {
    return static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

// A token that is neither a style keyword nor a colour counts as a width, so "2px" and an unknown
// word both lead to the width table. The result refers to a constant table; callers use all four
// entries or the one for a single side.
const FourNames& border_names_for(std::string_view token) {
    if (value_in_list(token, "none;hidden;dotted;dashed;solid;double;groove;ridge;inset;outset")) {
        return kBorderStyleNames;
    }
    return WebColor::is_color(token) ? kBorderColorNames : kBorderWidthNames;
}

bool is_background_position(std::string_view token) {
    // Only the first character is tested for a number, so the unit in "10px" does not matter. The
    // substr is also valid for an empty token.
    return is_number_text(token.substr(0, 1)) || value_in_list(token, "left;right;top;bottom;center");
}

bool begins_with_number(std::string_view token) {
    // Starting at zero makes a parse that reports nothing count as no number. Text after the
    // number is allowed: "10px" passes and "px" does not.
    size_t consumed = 0;
    parse_double(token, &consumed);
    return consumed > 0;
}

void append_word(std::string& list, std::string_view word) {
    if (!list.empty()) list += ' ';
    list += word;
}

// One longhand of a shorthand that holds a list of groups. A token goes to the first field that accepts it
// and is open; a token that no field takes, such as a comma, ends the group.
struct GroupField {
    enum Opening {
        // A later token replaces an earlier one in the same group, so the last one wins.
        kAlways,
        kOnce,
        kAfterPrevious,  // once, and only when the field before it has been given
    };

    Atom name;
    // Written for a group that has no token for this field, which keeps the lists of all longhands
    // equally long.
    std::string_view initial;
    bool (*accepts)(std::string_view token);
    Opening opening = kAlways;
};

// A name field takes any other token, so it has to refuse the comma. Otherwise a group still
// without a name would take the comma as its name and run on into the next group.
bool is_not_comma(std::string_view token) {
    return token != ",";
}

// The name comes before the times: a time written first becomes the name.
constexpr GroupField kTransitionFields[] = {
    {atoms::kTransitionTimingFunction, "ease", H5CssTimingFunction::is_timing_function},
    {atoms::kTransitionName, "none", is_not_comma, GroupField::kOnce},
    {atoms::kTransitionDuration, "0s", is_time_text, GroupField::kAfterPrevious},
    {atoms::kTransitionDelay, "0s", is_time_text, GroupField::kAfterPrevious},
};

bool is_time_with_number(std::string_view token) {
    return is_time_text(token) && begins_with_number(token);
}

// Here a time may come before the name, as "1s spin"; a name that merely ends in "s" is still a name.
constexpr GroupField kAnimationFields[] = {
    {atoms::kAnimationPlayState, "running", H5CssAnimation::is_play_state},
    {atoms::kAnimationFillMode, "none", H5CssAnimation::is_fill_mode},
    {atoms::kAnimationTimingFunction, "ease", H5CssTimingFunction::is_timing_function},
    {atoms::kAnimationIterationCount, "1", H5CssAnimation::is_iteration_count},
    {atoms::kAnimationDirection, "normal", H5CssAnimation::is_direction},
    {atoms::kAnimationDuration, "0s", is_time_with_number, GroupField::kOnce},
    {atoms::kAnimationDelay, "0s", is_time_text, GroupField::kAfterPrevious},
    {atoms::kAnimationName, "none", is_not_comma, GroupField::kOnce},
};

// Both fields close once they are filled, so a second rate in the same group is refused and ends
// that group.
constexpr GroupField kDisplayTransitionFields[] = {
    {atoms::kDisplayTransitionTimingFunction, "ease", H5CssTimingFunction::is_timing_function,
     GroupField::kOnce},
    {atoms::kDisplayTransitionRate, "0.3", is_number_text, GroupField::kOnce},
};

// Calls `visit` with every entry that a declaration of `name` may write: its longhands, and the name itself
// unless it is a shorthand that is only kept as its longhands.
template <typename Visit>
void visit_written_names(Atom name, const Visit& visit) {
    // The names listed here have to match what ShorthandExpander writes, since remove_property
    // erases by them. A longhand added to an expansion but not here would outlive the removal of
    // its shorthand.
    const auto visit_all = [&](std::span<const Atom> names) {
        for (const Atom longhand : names) visit(longhand);
    };
    // The names come from the tables that the expansion itself uses, so a field added to one of
    // them is covered here without a change.
    const auto visit_fields = [&](std::span<const GroupField> fields) {
        for (const GroupField& field : fields) visit(field.name);
    };
    const auto visit_sides = [&](size_t side) {
        for (const FourNames* names : {&kBorderWidthNames, &kBorderStyleNames, &kBorderColorNames})
            visit((*names)[side]);
    };
    // These are the names that expand_in_place_of handles. They return before the visit of the
    // name itself, because add stores no entry under them.
    switch (name.id()) {
        case atoms::kMargin.id(): return visit_all(kMarginNames);
        case atoms::kPadding.id(): return visit_all(kPaddingNames);
        case atoms::kBorderWidth.id(): return visit_all(kBorderWidthNames);
        case atoms::kBorderStyle.id(): return visit_all(kBorderStyleNames);
        case atoms::kBorderColor.id(): return visit_all(kBorderColorNames);
        case atoms::kBorderTop.id():
        case atoms::kBorderRight.id():
        case atoms::kBorderBottom.id():
        case atoms::kBorderLeft.id(): return visit_sides(position_among(kBorderSideNames, name));
        case atoms::kBackground.id():
            // The array is a temporary that lives until visit_all has returned, so the span made
            // from it must not be kept any longer.
            return visit_all(std::array{atoms::kBackgroundColor, atoms::kBackgroundImage,
                                        atoms::kBackgroundImageBaseurl, atoms::kBackgroundRepeat,
                                        atoms::kBackgroundOrigin, atoms::kBackgroundClip,
                                        atoms::kBackgroundAttachment, atoms::kBackgroundPosition});
        case atoms::kFont.id():
            return visit_all(std::array{atoms::kFontStyle, atoms::kFontVariant, atoms::kFontWeight,
                                        atoms::kFontSize, atoms::kLineHeight, atoms::kFontFamily});
        case atoms::kAnimation.id(): return visit_fields(kAnimationFields);
        case atoms::kTransition.id(): return visit_fields(kTransitionFields);
        case atoms::kDisplayTransition.id(): return visit_fields(kDisplayTransitionFields);
        default: break;
    }
    // From here on the name is an entry of its own. A plain longhand has no case in either switch
    // and gets just this one visit.
    visit(name);
    switch (name.id()) {
        case atoms::kBorder.id():
            // Three longhands for each of four sides, with the visit of the name above, make 13
            // entries.
            for (size_t side = 0; side < kBorderSideNames.size(); ++side) visit_sides(side);
            break;
        case atoms::kBorderRadius.id():
            // The call recurses instead of visiting directly, because each axis is a shorthand
            // too: it is stored whole and brings its four corners. That makes 11 entries, counting
            // "border-radius" itself.
            visit_written_names(atoms::kBorderRadiusX, visit);
            visit_written_names(atoms::kBorderRadiusY, visit);
            break;
        case atoms::kBorderRadiusX.id(): visit_all(kRadiusXNames); break;
        case atoms::kBorderRadiusY.id(): visit_all(kRadiusYNames); break;
        case atoms::kBorderTopLeftRadius.id():
        case atoms::kBorderTopRightRadius.id():
        case atoms::kBorderBottomRightRadius.id():
        case atoms::kBorderBottomLeftRadius.id(): {
            // The case labels admit only the four corner names, so the position is 0 to 3 and a
            // valid index into both tables.
            const size_t corner = position_among(kRadiusNames, name);
            visit(kRadiusXNames[corner]);
            visit(kRadiusYNames[corner]);
            break;
        }
        case atoms::kBorderSpacing.id():
            visit(atoms::kBorderSpacingX);
            visit(atoms::kBorderSpacingY);
            break;
        case atoms::kBackgroundImage.id(): visit(atoms::kBackgroundImageBaseurl); break;
        case atoms::kBorderImage.id():
            visit_all(std::array{atoms::kBorderImageSource, atoms::kBorderImageSlice,
                                 atoms::kBorderImageRepeat, atoms::kBorderImageModel});
            break;
        case atoms::kBoxShadow.id():
            visit(atoms::kBoxShadowInset);
            visit(atoms::kBoxShadowColor);
            visit_all(kShadowLengthNames);
            break;
        case atoms::kTextStroke.id():
            visit(atoms::kTextStrokeWidth);
            visit(atoms::kTextStrokeColor);
            break;
        default: break;
    }
}

// `given` holds each field's token in the current group, or empty text.
bool offer_to_group(std::span<const GroupField> fields, css_text::Tokens& given, std::string_view token) {
    // The order of the fields is their priority. With the transition table, "color 1s 2s" gives
    // the name "color"; "1s" then finds the name filled and the duration open, and "2s" finds the
    // duration filled and becomes the delay.
    for (size_t i = 0; i < fields.size(); ++i) {
        const GroupField& field = fields[i];
        if (field.opening != GroupField::kAlways && !given[i].empty()) continue;
        // Reading given[i - 1] relies on no table beginning with a kAfterPrevious field.
        if (field.opening == GroupField::kAfterPrevious && given[i - 1].empty()) continue;
        if (field.accepts(token)) {
            given[i] = token;
            return true;
        }
    }
    return false;
}

// The parts of a shorthand. A quoted stretch and a function's parentheses, such as calc(1px + 2px), are never
// cut.
css_text::Tokens words(std::string_view value, std::string_view separators = " ") {
    // The tokens are views into `value`, so the text has to outlive them.
    css_text::Tokens tokens;
    split_string(value, tokens, separators, {}, "\"(");
    return tokens;
}

}  // namespace

// Writes one declaration into a store; every longhand gets the declaration's importance. Without a store it
// only finds out whether every longhand would take its value.
class ShorthandExpander {
public:
    ShorthandExpander(H5Style* style, CssBaseUrl baseurl, bool important)
        : style_(style), baseurl_(baseurl), important_(important) {}

    // The way in for a name that may itself be a shorthand, and the expansions below call it again
    // for nested ones. "border-radius" adds its two axes, each axis writes four corners and then
    // itself, and the whole value is stored last. Where no further expansion is wanted, they call
    // set instead.
    void add(Atom name, std::string_view value) {
        if (style_ && position_among(kNamesThatMakeBorder, name) < std::size(kNamesThatMakeBorder))
            style_->has_border_ = true;
        // True means that the longhands now stand for the declaration, so nothing is stored under
        // the shorthand's own name.
        if (expand_in_place_of(name, value)) return;
        expand_beside(name, value);
        set(name, value);
    }

    bool is_valid() const { return is_valid_; }

private:
    void set(Atom name, std::string_view value) {
        if (style_) {
            style_->add_parsed_property(name, value, important_);
        } else if (H5Style::is_invalid_value(name, value)) {
            // One refusal settles the answer: nothing sets the flag back to true, so a good
            // longhand that comes later cannot hide a bad one.
            is_valid_ = false;
        }
    }

    static css_text::Tokens functions(std::string_view value) {
        return css_text::split_functions(value, " ");
    }

    // The shorthands that are not stored themselves. False for any other name.
    bool expand_in_place_of(Atom name, std::string_view value) {
        // Keep these cases in step with the first switch of visit_written_names. A name handled
        // here but not there would have its own, never stored, entry erased on removal while its
        // longhands stayed.
        switch (name.id()) {
            case atoms::kMargin.id(): set_four(kMarginNames, words(value)); break;
            case atoms::kPadding.id(): set_four(kPaddingNames, words(value)); break;
            case atoms::kBorderWidth.id(): set_four(kBorderWidthNames, words(value)); break;
            case atoms::kBorderStyle.id(): set_four(kBorderStyleNames, words(value)); break;
            case atoms::kBorderColor.id(): set_four(kBorderColorNames, words(value)); break;
            case atoms::kBorderTop.id():
            case atoms::kBorderRight.id():
            case atoms::kBorderBottom.id():
            case atoms::kBorderLeft.id():
                // The case labels guarantee that the name is found, so the side is 0 to 3.
                expand_border_side(position_among(kBorderSideNames, name), value);
                break;
            case atoms::kBackground.id(): expand_background(value); break;
            case atoms::kFont.id(): expand_font(value); break;
            case atoms::kAnimation.id(): expand_groups(kAnimationFields, value); break;
            case atoms::kTransition.id(): expand_groups(kTransitionFields, value); break;
            case atoms::kDisplayTransition.id(): expand_groups(kDisplayTransitionFields, value); break;
            default: return false;
        }
        return true;
    }

    // The shorthands that are stored whole as well.
    void expand_beside(Atom name, std::string_view value) {
        switch (name.id()) {
            case atoms::kBorder.id():
                // Each token is passed as a list of one, which set_four copies to all four sides.
                // "1px solid red" thus writes four widths, four styles and four colours, in
                // whatever order the tokens come.
                for (std::string_view token : functions(value))
                    set_four(border_names_for(token), {&token, 1});
                break;
            case atoms::kBorderRadius.id():
                // The slash parts the horizontal radii from the vertical ones: "10px 20px / 5px"
                // gives the X axis two radii and the Y axis one. Without a slash both axes get the
                // same text. Each part is then split at blanks by its own case below.
                add_pair(atoms::kBorderRadiusX, atoms::kBorderRadiusY, words(value, "/"));
                break;
            case atoms::kBorderRadiusX.id():
            case atoms::kBorderRadiusY.id():
                // With more than four radii no corner is written, while add still stores the value
                // under the axis name.
                if (const auto radii = words(value); radii.size() <= 4) {
                    set_four(name == atoms::kBorderRadiusX ? kRadiusXNames : kRadiusYNames, radii);
                }
                break;
            case atoms::kBorderTopLeftRadius.id():
            case atoms::kBorderTopRightRadius.id():
            case atoms::kBorderBottomRightRadius.id():
            case atoms::kBorderBottomLeftRadius.id(): {
                const size_t corner = position_among(kRadiusNames, name);
                // "10px 20px" gives this corner a horizontal radius of 10px and a vertical one of
                // 20px; a single value serves for both.
                add_pair(kRadiusXNames[corner], kRadiusYNames[corner], words(value));
                break;
            }
            case atoms::kBorderSpacing.id():
                // As with the radii, a value with too many parts leaves the longhands alone and is
                // stored only whole.
                if (const auto spacing = words(value); spacing.size() <= 2) {
                    add_pair(atoms::kBorderSpacingX, atoms::kBorderSpacingY, spacing);
                }
                break;
            case atoms::kBackgroundImage.id(): set_image_baseurl(); break;
            case atoms::kBorderImage.id(): expand_border_image(value); break;
            case atoms::kBoxShadow.id(): expand_box_shadow(value); break;
            case atoms::kTextStroke.id(): expand_text_stroke(value); break;
            default: break;
        }
    }

    // A missing value is that of the opposite side; values past the fourth are ignored.
    void set_four(const FourNames& names, std::span<const std::string_view> values) {
        // The row is the number of values less one, the column is the side, and the entry says
        // which value to use. "1px 2px 3px" picks the row {0, 1, 2, 1}: top 1px, right 2px, bottom
        // 3px and left 2px.
        constexpr size_t kValueFor[4][4] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 2, 1}, {0, 1, 2, 3}};
        // Without this return the size less one would wrap around and index far outside the table.
        if (values.empty()) return;
        const auto& value_for = kValueFor[std::min(values.size(), names.size()) - 1];
        for (size_t i = 0; i < names.size(); ++i) set(names[i], values[value_for[i]]);
    }

    void add_pair(Atom x, Atom y, const css_text::Tokens& values) {
        if (values.empty()) return;
        // Calling add instead of set matters for the two radius axes, which have corners of their
        // own to fill. For the other pairs it comes down to a plain set.
        add(x, values[0]);
        add(y, values[values.size() > 1 ? 1 : 0]);
    }

    void set_image_baseurl() {
        if (baseurl_) set(atoms::kBackgroundImageBaseurl, *baseurl_);
    }

    void expand_border_side(size_t side, std::string_view value) {
        // For side 3, "2px solid" writes the left width and the left style. A part that the value
        // does not name is not written.
        for (std::string_view token : functions(value)) set(border_names_for(token)[side], token);
    }

    void expand_text_stroke(std::string_view value) {
        css_text::Tokens tokens = functions(value);
        // The value has to be a width and a colour in that order; any other number of parts is
        // replaced by the pair given here. The literals live as long as the program, so the views
        // in the list stay valid.
        if (tokens.size() != 2) tokens = {"0", "black"};
        set(atoms::kTextStrokeWidth, tokens[0]);
        set(atoms::kTextStrokeColor, tokens[1]);
    }

    void expand_border_image(std::string_view value) {
        // The image is taken out first so that only the text around it is searched for keywords.
        // If that text is "10 20 round", the slice becomes "10 20", the repeat "round", and the
        // model stays "fill".
        const std::optional<ImageFunction> image = find_image_function(value);
        std::string_view repeat = "stretch";
        std::string_view model = "fill";
        std::string slice;
        bool in_slice = true;  // the slice is the run of numbers that the rest begins with
        for (std::string_view token : words(image ? image->rest : value)) {
            // Once a token without a leading number has been seen this stays false, so a number
            // further on does not join the slice.
            in_slice = in_slice && begins_with_number(token);
            if (in_slice) append_word(slice, token);
            if (value_in_list(token, "stretch;repeat;round")) repeat = token;
            if (value_in_list(token, "fill;border")) model = token;
        }
        set(atoms::kBorderImageSource, image ? image->text : "none");
        set(atoms::kBorderImageSlice, slice.empty() ? "0" : slice);
        set(atoms::kBorderImageRepeat, repeat);
        set(atoms::kBorderImageModel, model);
    }

    // The resets have to come before the loop, because the tokens then write over them; run
    // afterwards, they would wipe out the value's own parts. Each token is sorted by the first
    // test that fits it, and one that fits none is passed over.
    void expand_background(std::string_view value) {
        // The position and the size are not reset.
        set(atoms::kBackgroundColor, "transparent");
        set(atoms::kBackgroundImage, "");
        set(atoms::kBackgroundImageBaseurl, "");
        set(atoms::kBackgroundRepeat, "repeat");
        set(atoms::kBackgroundOrigin, "padding-box");
        set(atoms::kBackgroundClip, "border-box");
        set(atoms::kBackgroundAttachment, "scroll");

        // Box keywords are told apart by order alone: the first goes to the origin and any later
        // one to the clip. "padding-box content-box" gives the origin padding-box and the clip
        // content-box.
        Atom next_box = atoms::kBackgroundOrigin;
        std::string position;
        for (std::string_view token : functions(value)) {
            if (WebColor::is_color(token)) {
                set(atoms::kBackgroundColor, token);
            } else if (token.starts_with("url")) {
                // This is add, not set, so that the base URL is written beside the image after the
                // reset above emptied it. A gradient names no file, so its branch uses set and the
                // base URL stays empty.
                add(atoms::kBackgroundImage, token);
            } else if (token.starts_with("linear-gradient")) {
                set(atoms::kBackgroundImage, token);
            } else if (value_in_list(token, "repeat;repeat-x;repeat-y;no-repeat")) {
                set(atoms::kBackgroundRepeat, token);
            } else if (value_in_list(token, "scroll;fixed")) {
                set(atoms::kBackgroundAttachment, token);
            } else if (value_in_list(token, "border-box;padding-box;content-box")) {
                set(std::exchange(next_box, atoms::kBackgroundClip), token);
            } else if (is_background_position(token)) {
                // The parts are collected because they need not stand together: "left red 10px"
                // gives the position "left 10px".
                append_word(position, token);
            }
        }
        // An empty list means that the value named no position, and writing it would destroy the
        // earlier one that the resets spared.
        if (!position.empty()) set(atoms::kBackgroundPosition, position);
    }

    void expand_font(std::string_view value) {
        // All six longhands are written, so a part that the text leaves out goes back to what a
        // fresh H5CssFontShorthand holds.
        const H5CssFontShorthand font = H5Style::parse_font(value);
        set(atoms::kFontStyle, font.style);
        set(atoms::kFontVariant, font.variant);
        set(atoms::kFontWeight, font.weight);
        set(atoms::kFontSize, font.size);
        set(atoms::kLineHeight, font.line_height);
        set(atoms::kFontFamily, font.family);
    }

    // An earlier inset or colour stays unless the value has its own.
    void expand_box_shadow(std::string_view value) {
        css_text::ShadowTokens shadow = css_text::split_shadow(value);
        if (shadow.inset) set(atoms::kBoxShadowInset, "inset");
        if (!shadow.color.empty()) set(atoms::kBoxShadowColor, shadow.color);
        // A single "none" is copied by set_four to all four lengths, so no length of an earlier
        // shadow is left behind.
        if (shadow.lengths.empty()) shadow.lengths = {"none"};
        set_four(kShadowLengthNames, shadow.lengths);
    }

    // Each longhand becomes a list with one blank-separated entry for each group.
    void expand_groups(std::span<const GroupField> fields, std::string_view value) {
        // Entries at the same place in the lists belong together. The transition "color 1s, width
        // 2s" gives the names "color width", the durations "1s 2s", the timing functions "ease
        // ease" and the delays "0s 0s". The token that closes a group is not offered to the next
        // one.
        std::vector<std::string> lists(fields.size());
        css_text::Tokens given(fields.size());
        const auto close_group = [&] {
            for (size_t i = 0; i < fields.size(); ++i) {
                append_word(lists[i], given[i].empty() ? fields[i].initial : given[i]);
                // Clearing the token opens the kOnce and kAfterPrevious fields again for the next
                // group.
                given[i] = {};
            }
        };
        for (std::string_view token : css_text::split_groups(value)) {
            if (!offer_to_group(fields, given, token)) close_group();
        }
        // No comma follows the last group, so it is closed here. A value without tokens gives one
        // group of initial values.
        close_group();
        for (size_t i = 0; i < fields.size(); ++i) set(fields[i].name, trimmed(lists[i]));
    }

    // Null for a trial run, in which set tests each value instead of storing it.
    H5Style* style_;
    CssBaseUrl baseurl_;
    bool important_;
    bool is_valid_ = true;
};

// "1px solid red" contains none of the three characters and passes at once, whereas "-1px solid
// red" goes through a trial expansion that tests each longhand.
bool H5Style::accepts(Atom name, std::string_view value) {
    // Most values hold nothing that could begin a number without digits. A function's arguments are split
    // over the longhands as blank-separated parts (a calc's lone "-", a prefixed gradient), so a value with a
    // function in it is taken as before.
    if (value.find_first_of("+-.") == value.npos || value.find('(') != value.npos) return true;
    // Without a store the trial changes no style, so the base URL and the importance passed here
    // have no effect on one.
    ShorthandExpander check(nullptr, {}, false);
    check.add(name, value);
    return check.is_valid();
}

// A shorthand with one part that its longhand does not take is left out whole, as that longhand would be.
void H5Style::add_property(Atom name, std::string_view value, CssBaseUrl baseurl, bool important) {
    // The test has to finish before anything is written: the expander stores longhands one at a
    // time and has no way to take back those already stored when a later one is refused.
    if (accepts(name, value)) ShorthandExpander(this, baseurl, important).add(name, value);
}

bool H5Style::remove_property(Atom name) {
    bool removed = false;
    // The |= calls erase for every name. A short-circuiting || would stop at the first entry found
    // and leave the other longhands in place.
    visit_written_names(name, [&](Atom written) { removed |= erase(written); });
    return removed;
}

H5CssFontShorthand H5Style::parse_font(std::string_view text) {
    H5CssFontShorthand font;
    for (std::string_view token : words(text)) {
        // Once a family has begun, each later token is added to it, whatever it looks like, so the
        // size and the other parts have to come first. "12px Times New" gives the family
        // "TimesNew".
        if (!font.family.empty()) {
            font.family += token;  // the words of an unquoted name run together
        } else if (token == "normal") {
            // The word does not say which of the three it means, so all of them get it; in "normal
            // italic" the later token then replaces the style alone.
            font.style = font.variant = font.weight = token;
        } else if (token == "italic") {
            font.style = token;
        } else if (value_in_list(token, "bold;bolder;lighter;100;200;300;400;500;600;700")) {
            // The numeric weights have to be tested before the digit branch below, which would
            // take "700" for a font size.
            font.weight = token;
        } else if (token == "small-caps") {
            font.variant = token;
        } else if (is_ascii_digit(token.front())) {
            const css_text::Tokens sizes = css_text::split_quoted(token, "/");
            // "12px/1.5" gives the size 12px and the line height 1.5. Without a slash the line
            // height is left as it was.
            font.size = sizes[0];
            if (sizes.size() > 1) font.line_height = sizes[1];
        } else {
            font.family = token;
        }
    }
    return font;
}

}  // namespace orvane
