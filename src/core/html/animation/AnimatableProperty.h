// The table of the properties that transitions and keyframes can move. The rest of this folder names no
// property: it reaches typed code only through the handlers of an entry.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "common/public/Atom.h"

namespace orvane {

class H5CSSStyles;
class H5ElementTag;
class H5CssTransitionBase;
class TrackBase;
struct H5CssAnimation;

// What a written value affects. Each includes the ones before it.
enum class StyleChange : uint8_t { None, Paint, Geometry, Layout };

constexpr StyleChange& operator|=(StyleChange& total, StyleChange change) {
    return total = total < change ? change : total;
}

// Where a playing transition or clip stands. `Ended` lasts one frame, in which the end value is written
// again.
enum class PlayPhase : uint8_t { Waiting, Running, Ended, Finished };

struct AnimatablePropertyEntry {
    Atom name;
    std::string_view initial_value;  // stands in for a missing "from" or "to" keyframe
    StyleChange effect;

    // A track without keyframes, whose base value is the one in `styles`.
    std::unique_ptr<TrackBase> (*make_track)(const AnimatablePropertyEntry&, const H5CSSStyles& styles);
    std::unique_ptr<H5CssTransitionBase> (*make_transition)(const AnimatablePropertyEntry&,
                                                            const H5CSSStyles& from, const H5CSSStyles& to);

    // These take only what the same entry made. They store the value at time `t` unless it is there already,
    // and tell whether they did.
    bool (*apply_track)(const TrackBase&, float t, const H5CssAnimation&, H5CSSStyles&, const H5ElementTag&);
    bool (*apply_transition)(const H5CssTransitionBase&, float t, H5CSSStyles&, const H5ElementTag&);
};

std::span<const AnimatablePropertyEntry> animatable_properties();
// Null for a property that cannot move.
const AnimatablePropertyEntry* find_animatable_property(Atom name);

}  // namespace orvane
