// Yoga's node as we build it: edges looked up inline, lists of edges that hold nothing passed over, and
// measurements kept out of the node until one is made.
#include <gtest/gtest.h>
#include <yoga/YGNode.h>
#include <yoga/Yoga.h>

#include <cstring>
#include <random>
#include <utility>
#include <vector>

namespace orvane::test {
namespace {

constexpr YGEdge kSides[] = {YGEdgeLeft, YGEdgeTop, YGEdgeRight, YGEdgeBottom};

// One side of a margin, padding, border or offset: unset, points (negative ones too), a percentage or auto.
struct Side {
    enum Kind { Unset, Points, Percent, Auto } kind = Unset;
    float value = 0;
};

struct NodeStyle {
    YGFlexDirection direction = YGFlexDirectionColumn;
    YGWrap wrap = YGWrapNoWrap;
    YGAlign align_items = YGAlignStretch;
    YGPositionType position = YGPositionTypeRelative;
    float width = YGUndefined;
    Side margin[4], padding[4], border[4], offset[4];
};

class RandomStyles {
public:
    explicit RandomStyles(unsigned seed) : random_(seed) {}

    NodeStyle next() {
        NodeStyle style;
        style.direction = static_cast<YGFlexDirection>(pick(4));
        style.wrap = pick(3) == 0 ? YGWrapWrap : YGWrapNoWrap;
        style.align_items = pick(2) ? YGAlignStretch : YGAlignCenter;
        style.position = pick(5) == 0 ? YGPositionTypeAbsolute : YGPositionTypeRelative;
        style.width = pick(3) ? 20.0f + static_cast<float>(pick(200)) : YGUndefined;
        for (int side = 0; side < 4; ++side) {
            style.margin[side] = side_value(true);
            style.padding[side] = side_value(false);
            style.border[side] = {pick(3) ? Side::Points : Side::Unset, static_cast<float>(pick(4))};
            style.offset[side] = pick(3) ? Side{Side::Unset} : side_value(false);
        }
        return style;
    }

private:
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
    Side side_value(bool may_be_auto) {
        switch (pick(may_be_auto ? 5 : 4)) {
            case 0: return {};
            case 1: return {Side::Points, static_cast<float>(pick(12)) - 2.5f};
            case 2: return {Side::Percent, static_cast<float>(pick(20)) * 0.75f};
            case 3: return {Side::Points, 0};
            default: return {Side::Auto};
        }
    }
    std::mt19937 random_;
};

enum class Lookup { Sides, Fallbacks };

// Writes one property. With Lookup::Fallbacks a property whose sides are all given also gets horizontal,
// vertical and all values, which its sides override, so that yoga looks each side up through its
// fallbacks; an unset side of a margin, padding or border is written as its default, 0 points, to keep that.
template <typename SetPoint, typename SetPercent, typename SetAuto>
void write(YGNodeRef node, const Side (&sides)[4], Lookup lookup, bool unset_is_zero, SetPoint point,
           SetPercent percent, SetAuto set_auto) {
    bool all_given = true;
    for (int side = 0; side < 4; ++side) {
        Side value = sides[side];
        if (value.kind == Side::Unset && unset_is_zero && lookup == Lookup::Fallbacks)
            value = {Side::Points, 0};
        if (value.kind == Side::Unset) all_given = false;
        if (value.kind == Side::Points) point(node, kSides[side], value.value);
        if (value.kind == Side::Percent) percent(node, kSides[side], value.value);
        if (value.kind == Side::Auto) set_auto(node, kSides[side]);
    }
    if (lookup != Lookup::Fallbacks || !all_given) return;
    // An offset's start and end fall back to horizontal and all, which would then count in a row.
    if (!unset_is_zero) return point(node, YGEdgeVertical, 7.0f);
    for (const YGEdge edge : {YGEdgeHorizontal, YGEdgeVertical, YGEdgeAll}) point(node, edge, 7.0f);
}

void apply(YGNodeRef node, const NodeStyle& style, Lookup lookup) {
    YGNodeStyleSetFlexDirection(node, style.direction);
    YGNodeStyleSetFlexWrap(node, style.wrap);
    YGNodeStyleSetAlignItems(node, style.align_items);
    YGNodeStyleSetPositionType(node, style.position);
    YGNodeStyleSetWidth(node, style.width);
    const auto no_auto = [](YGNodeRef, YGEdge) {};
    write(node, style.margin, lookup, true, YGNodeStyleSetMargin, YGNodeStyleSetMarginPercent,
          YGNodeStyleSetMarginAuto);
    write(node, style.padding, lookup, true, YGNodeStyleSetPadding, YGNodeStyleSetPaddingPercent, no_auto);
    write(
        node, style.border, lookup, true, YGNodeStyleSetBorder, [](YGNodeRef, YGEdge, float) {}, no_auto);
    write(node, style.offset, lookup, false, YGNodeStyleSetPosition, YGNodeStyleSetPositionPercent, no_auto);
}

YGSize measure_text(YGNodeRef, float width, YGMeasureMode mode, float, YGMeasureMode) {
    const float natural = 57.0f;
    return {mode == YGMeasureModeUndefined || width >= natural ? natural : width, 13.0f};
}

// A tree of three levels, every fourth leaf measuring itself as a text would.
YGNodeRef build(const std::vector<NodeStyle>& styles, Lookup lookup, size_t& next) {
    YGNodeRef root = YGNodeNew();
    apply(root, styles[next++], lookup);
    for (uint32_t i = 0; i < 4; ++i) {
        YGNodeRef child = YGNodeNew();
        apply(child, styles[next++], lookup);
        for (uint32_t j = 0; j < 3; ++j) {
            YGNodeRef leaf = YGNodeNew();
            apply(leaf, styles[next++], lookup);
            if (j == 1) YGNodeSetMeasureFunc(leaf, measure_text);
            YGNodeInsertChild(child, leaf, j);
        }
        YGNodeInsertChild(root, child, i);
    }
    return root;
}

// Every number that a layout leaves in a node, as bits, so that NaN compares too.
void collect(YGNodeRef node, std::vector<uint32_t>& out) {
    const float values[] = {
        YGNodeLayoutGetLeft(node),
        YGNodeLayoutGetTop(node),
        YGNodeLayoutGetWidth(node),
        YGNodeLayoutGetHeight(node),
        YGNodeLayoutGetMargin(node, YGEdgeLeft),
        YGNodeLayoutGetMargin(node, YGEdgeTop),
        YGNodeLayoutGetMargin(node, YGEdgeRight),
        YGNodeLayoutGetMargin(node, YGEdgeBottom),
        YGNodeLayoutGetPadding(node, YGEdgeLeft),
        YGNodeLayoutGetPadding(node, YGEdgeTop),
        YGNodeLayoutGetPadding(node, YGEdgeRight),
        YGNodeLayoutGetPadding(node, YGEdgeBottom),
        YGNodeLayoutGetBorder(node, YGEdgeLeft),
        YGNodeLayoutGetBorder(node, YGEdgeTop),
        YGNodeLayoutGetBorder(node, YGEdgeRight),
        YGNodeLayoutGetBorder(node, YGEdgeBottom),
    };
    for (const float value : values) {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        out.push_back(bits);
    }
    for (uint32_t i = 0; i < YGNodeGetChildCount(node); ++i) collect(YGNodeGetChild(node, i), out);
}

TEST(YogaNode, SidesLookedUpInlineLayOutAsThroughEveryFallback) {
    YGConfigSetPointScaleFactor(YGConfigGetDefault(), 0);
    for (unsigned seed = 1; seed <= 300; ++seed) {
        RandomStyles random(seed);
        std::vector<NodeStyle> styles;
        for (int i = 0; i < 17; ++i) styles.push_back(random.next());
        std::vector<uint32_t> layouts[2];
        for (const Lookup lookup : {Lookup::Sides, Lookup::Fallbacks}) {
            size_t next = 0;
            YGNodeRef root = build(styles, lookup, next);
            YGNodeCalculateLayout(root, 400, 300, YGDirectionLTR);
            collect(root, layouts[static_cast<int>(lookup)]);
            YGNodeFreeRecursive(root);
        }
        ASSERT_EQ(layouts[0], layouts[1]) << "seed " << seed;
    }
}

uint64_t bits(YGFloatOptional value) {
    const float number = value.unwrap();
    uint32_t out;
    std::memcpy(&out, &number, sizeof(out));
    return out;
}
uint64_t bits(float value) {
    return bits(YGFloatOptional{value});
}
uint64_t bits(bool value) {
    return value;
}
uint64_t bits(YGValue value) {
    return bits(value.value) | uint64_t{static_cast<uint32_t>(value.unit)} << 32;
}

// Any edge, start, end, horizontal, vertical and all included, set to anything yoga takes.
TEST(YogaNode, InlineLookUpsGiveWhatYogasOwnGive) {
    std::mt19937 random(7);
    const auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
    const auto number = [&] { return pick(4) == 0 ? 0.0f : static_cast<float>(pick(16)) - 4.5f; };
    for (int round = 0; round < 2000; ++round) {
        YGNodeRef node = YGNodeNew();
        for (int edge = 0; edge <= YGEdgeAll; ++edge) {
            const auto at = static_cast<YGEdge>(edge);
            if (pick(2)) continue;
            switch (pick(4)) {
                case 0: YGNodeStyleSetMargin(node, at, number()); break;
                case 1: YGNodeStyleSetMarginPercent(node, at, number()); break;
                case 2: YGNodeStyleSetMarginAuto(node, at); break;
                default: YGNodeStyleSetMargin(node, at, YGUndefined); break;
            }
            if (pick(2)) YGNodeStyleSetPadding(node, at, number());
            if (pick(3) == 0) YGNodeStyleSetPaddingPercent(node, at, number());
            if (pick(2)) YGNodeStyleSetBorder(node, at, number());
            if (pick(2)) YGNodeStyleSetPosition(node, at, number());
            if (pick(3) == 0) YGNodeStyleSetPositionPercent(node, at, number());
        }
        // Some edges are given back: a list that is left with nothing but unset edges and zeros is then
        // passed over by the look-ups.
        for (int edge = 0; edge <= YGEdgeAll; ++edge) {
            const auto at = static_cast<YGEdge>(edge);
            const float none = pick(2) ? YGUndefined : 0.0f;
            if (pick(2)) YGNodeStyleSetMargin(node, at, none);
            if (pick(2)) YGNodeStyleSetPadding(node, at, none);
            if (pick(2)) YGNodeStyleSetBorder(node, at, none);
            if (pick(2)) YGNodeStyleSetPosition(node, at, YGUndefined);
        }
        const YGNode& n = *node;
        for (int direction = 0; direction < 4; ++direction) {
            const auto axis = static_cast<YGFlexDirection>(direction);
            for (const float size : {YGUndefined, 0.0f, 150.0f}) {
                const std::vector<uint64_t> inline_ones = {
                    bits(n.getLeadingMargin(axis, size)),   bits(n.getTrailingMargin(axis, size)),
                    bits(n.getLeadingPadding(axis, size)),  bits(n.getTrailingPadding(axis, size)),
                    bits(n.getLeadingBorder(axis)),         bits(n.getTrailingBorder(axis)),
                    bits(n.getLeadingPosition(axis, size)), bits(n.getTrailingPosition(axis, size)),
                    bits(n.isLeadingPositionDefined(axis)), bits(n.isTrailingPosDefined(axis)),
                    bits(n.marginLeadingValue(axis)),       bits(n.marginTrailingValue(axis)),
                    bits(n.marginLeadingIsAuto(axis)),      bits(n.marginTrailingIsAuto(axis)),
                };
                const std::vector<uint64_t> yogas = {
                    bits(n.getLeadingMarginWithFallbacks(axis, size)),
                    bits(n.getTrailingMarginWithFallbacks(axis, size)),
                    bits(n.getLeadingPaddingWithFallbacks(axis, size)),
                    bits(n.getTrailingPaddingWithFallbacks(axis, size)),
                    bits(n.getLeadingBorderWithFallbacks(axis)),
                    bits(n.getTrailingBorderWithFallbacks(axis)),
                    bits(n.getLeadingPositionWithFallbacks(axis, size)),
                    bits(n.getTrailingPositionWithFallbacks(axis, size)),
                    bits(n.isLeadingPositionDefinedWithFallbacks(axis)),
                    bits(n.isTrailingPosDefinedWithFallbacks(axis)),
                    bits(n.marginLeadingValueWithFallbacks(axis)),
                    bits(n.marginTrailingValueWithFallbacks(axis)),
                    bits(n.marginLeadingValueWithFallbacks(axis).unit == YGUnitAuto),
                    bits(n.marginTrailingValueWithFallbacks(axis).unit == YGUnitAuto),
                };
                ASSERT_EQ(inline_ones, yogas)
                    << "round " << round << ", axis " << direction << ", size " << size;
            }
        }
        YGNodeFree(node);
    }
}

// Each write of an edge tells the style whether its list still holds anything: an offset that is set, or
// a margin, padding or border that is neither unset nor 0 points. A whole style copied keeps what it knew.
TEST(YogaNode, EdgeListsKnowWhetherTheyHoldAnything) {
    YGNodeRef node = YGNodeNew();
    const YGStyle& style = node->getStyle();
    const auto held = [&] {
        return std::vector<bool>{style.holdsMargin(), style.holdsPosition(), style.holdsPadding(),
                                 style.holdsBorder()};
    };
    EXPECT_EQ(held(), std::vector<bool>({false, false, false, false}));

    struct Step {
        void (*write)(YGNodeRef);
        std::vector<bool> held;
    };
    const Step steps[] = {
        {[](YGNodeRef n) { YGNodeStyleSetMargin(n, YGEdgeLeft, 0); }, {false, false, false, false}},
        {[](YGNodeRef n) { YGNodeStyleSetPosition(n, YGEdgeTop, 0); }, {false, true, false, false}},
        {[](YGNodeRef n) { YGNodeStyleSetMargin(n, YGEdgeAll, 3); }, {true, true, false, false}},
        {[](YGNodeRef n) { YGNodeStyleSetMargin(n, YGEdgeAll, YGUndefined); }, {false, true, false, false}},
        {[](YGNodeRef n) { YGNodeStyleSetMarginAuto(n, YGEdgeEnd); }, {true, true, false, false}},
        {[](YGNodeRef n) { YGNodeStyleSetMargin(n, YGEdgeEnd, 0); }, {false, true, false, false}},
        {[](YGNodeRef n) { YGNodeStyleSetPaddingPercent(n, YGEdgeBottom, 0); }, {false, true, true, false}},
        {[](YGNodeRef n) { YGNodeStyleSetPadding(n, YGEdgeBottom, 0); }, {false, true, false, false}},
        {[](YGNodeRef n) { YGNodeStyleSetBorder(n, YGEdgeVertical, -1); }, {false, true, false, true}},
        {[](YGNodeRef n) { YGNodeStyleSetPosition(n, YGEdgeTop, YGUndefined); }, {false, false, false, true}},
        {[](YGNodeRef n) { YGNodeStyleSetBorder(n, YGEdgeVertical, YGUndefined); },
         {false, false, false, false}},
    };
    for (size_t step = 0; step < std::size(steps); ++step) {
        steps[step].write(node);
        EXPECT_EQ(held(), steps[step].held) << "step " << step;
    }

    YGNodeStyleSetPadding(node, YGEdgeStart, 2);
    YGNodeRef other = YGNodeNew();
    other->setStyle(node->getStyle());
    EXPECT_TRUE(other->getStyle().holdsPadding());
    EXPECT_EQ(other->getLeadingPadding(YGFlexDirectionRow, 100).unwrap(), 2.0f);
    YGNodeFree(other);
    YGNodeFree(node);
}

int measures = 0;

YGSize count_measure(YGNodeRef node, float width, YGMeasureMode mode, float height,
                     YGMeasureMode height_mode) {
    ++measures;
    return measure_text(node, width, mode, height, height_mode);
}

// Entries compared as their bytes: an unset one holds no valid measure mode, which the sanitizer would
// catch in yoga's own comparison, outside yoga.
bool same_entry(const YGCachedMeasurement& a, const YGCachedMeasurement& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A row that holds a text that it may shrink.
YGNodeRef row_with_text(const YGMeasureFunc measure) {
    YGNodeRef row = YGNodeNew();
    YGNodeStyleSetFlexDirection(row, YGFlexDirectionRow);
    YGNodeRef text = YGNodeNew();
    YGNodeStyleSetFlexShrink(text, 1);
    YGNodeSetMeasureFunc(text, measure);
    YGNodeInsertChild(row, text, 0);
    return row;
}

// A text in a row that shrinks it is measured more than once in one layout; a layout in a new space measures
// it anew, and the next layout in a space it has seen takes the results that the first one kept.
TEST(YogaNode, MeasurementsAreKeptOnceMade) {
    YGNodeRef row = row_with_text(count_measure);
    YGNodeRef text = YGNodeGetChild(row, 0);

    EXPECT_FALSE(text->getCachedMeasurements().allocated());
    measures = 0;
    YGNodeCalculateLayout(row, 40, 30, YGDirectionLTR);
    const int first = measures;
    EXPECT_GT(first, 0);
    EXPECT_TRUE(text->getCachedMeasurements().allocated());
    EXPECT_FALSE(row->getCachedMeasurements().allocated());
    EXPECT_EQ(YGNodeLayoutGetWidth(text), 40.0f);

    // The copy that a clone makes holds the same entries, in a block of its own.
    YGNodeRef clone = YGNodeClone(text);
    EXPECT_TRUE(clone->getLayout() == text->getLayout());
    const YGMeasurementCache& kept = std::as_const(*text).getCachedMeasurements();
    const YGMeasurementCache& copied = std::as_const(*clone).getCachedMeasurements();
    EXPECT_NE(&copied[0], &kept[0]);
    for (size_t i = 0; i < YG_MAX_CACHED_RESULT_COUNT; ++i) EXPECT_TRUE(same_entry(copied[i], kept[i])) << i;
    EXPECT_TRUE(clone->isLayoutTreeEqualToNode(*text));
    YGNodeFree(clone);

    YGNodeMarkDirty(text);
    measures = 0;
    YGNodeCalculateLayout(row, 40, 30, YGDirectionLTR);
    EXPECT_EQ(measures, first);
    EXPECT_EQ(YGNodeLayoutGetWidth(text), 40.0f);

    // Without its function the node is laid out as a box: it takes the row's height, as any child does.
    YGNodeSetMeasureFunc(text, nullptr);
    EXPECT_FALSE(YGNodeHasMeasureFunc(text));
    measures = 0;
    YGNodeCalculateLayout(row, 40, 30, YGDirectionLTR);
    EXPECT_EQ(measures, 0);
    EXPECT_EQ(YGNodeLayoutGetHeight(text), 30.0f);
    YGNodeFreeRecursive(row);
}

// Whichever of yoga's calls takes a measured node from its owner, the node's layout and its measurements go
// with it: none of the entries that the last layout wrote is read back afterwards.
TEST(YogaNode, MeasurementsLeaveWithTheOwner) {
    struct Removal {
        const char* name;
        void (*remove)(YGNodeRef owner, YGNodeRef child);
    };
    const Removal removals[] = {
        {"one child", [](YGNodeRef owner, YGNodeRef child) { YGNodeRemoveChild(owner, child); }},
        {"all children", [](YGNodeRef owner, YGNodeRef) { YGNodeRemoveAllChildren(owner); }},
        {"an empty list", [](YGNodeRef owner, YGNodeRef) { YGNodeSetChildren(owner, nullptr, 0); }},
    };
    for (const Removal& removal : removals) {
        YGNodeRef row = row_with_text(measure_text);
        YGNodeRef text = YGNodeGetChild(row, 0);
        YGNodeCalculateLayout(row, 40, 30, YGDirectionLTR);
        ASSERT_FALSE(same_entry(std::as_const(*text).getCachedMeasurements()[0], YGCachedMeasurement()))
            << removal.name;

        removal.remove(row, text);
        EXPECT_EQ(text->getOwner(), nullptr) << removal.name;
        EXPECT_EQ(text->getLayout().nextCachedMeasurementsIndex, 0) << removal.name;
        const YGMeasurementCache& left = std::as_const(*text).getCachedMeasurements();
        for (size_t i = 0; i < YG_MAX_CACHED_RESULT_COUNT; ++i)
            EXPECT_TRUE(same_entry(left[i], YGCachedMeasurement())) << removal.name << ", entry " << i;
        EXPECT_FALSE(left.allocated()) << removal.name;
        YGNodeFree(text);
        YGNodeFree(row);
    }
}

// A child that leaves the layout by display none is laid out anew, empty, as one that leaves its owner is:
// its measurements go with its layout, and it compares equal to a node that was never measured.
TEST(YogaNode, MeasurementsLeaveWithAHiddenLayout) {
    YGNodeRef row = row_with_text(measure_text);
    YGNodeRef text = YGNodeGetChild(row, 0);
    YGNodeCalculateLayout(row, 40, 30, YGDirectionLTR);
    ASSERT_TRUE(text->getCachedMeasurements().allocated());

    YGNodeStyleSetDisplay(text, YGDisplayNone);
    YGNodeCalculateLayout(row, 40, 30, YGDirectionLTR);
    EXPECT_EQ(YGNodeLayoutGetWidth(text), 0.0f);
    EXPECT_EQ(text->getLayout().nextCachedMeasurementsIndex, 0);
    EXPECT_FALSE(text->getCachedMeasurements().allocated());

    // The same row, whose child was hidden before it was ever measured.
    YGNodeRef other_row = row_with_text(measure_text);
    YGNodeRef hidden = YGNodeGetChild(other_row, 0);
    YGNodeStyleSetDisplay(hidden, YGDisplayNone);
    YGNodeCalculateLayout(other_row, 40, 30, YGDirectionLTR);
    EXPECT_TRUE(text->isLayoutTreeEqualToNode(*hidden));
    YGNodeFreeRecursive(other_row);
    YGNodeFreeRecursive(row);
}

YGNodeRef printed = nullptr;
void* print_context = nullptr;

// A node's print function, kept aside from the node, follows it through copies and resets, and goes with it.
TEST(YogaNode, PrintFunctionsFollowTheirNodes) {
    const auto print = [](YGNodeRef node) { printed = node; };
    const auto print_with_context = [](YGNodeRef node, void* context) {
        printed = node;
        print_context = context;
    };
    YGNodeRef node = YGNodeNew();
    node->print(nullptr);
    EXPECT_EQ(printed, nullptr);
    YGNodeSetPrintFunc(node, print);
    node->print(nullptr);
    EXPECT_EQ(printed, node);

    YGNodeRef clone = YGNodeClone(node);
    clone->print(nullptr);
    EXPECT_EQ(printed, clone);
    YGNodeSetPrintFunc(node, nullptr);
    printed = nullptr;
    node->print(nullptr);
    EXPECT_EQ(printed, nullptr);
    clone->print(nullptr);
    EXPECT_EQ(printed, clone);

    int context = 0;
    clone->setPrintFunc(+print_with_context);
    clone->print(&context);
    EXPECT_EQ(print_context, &context);
    YGNodeFree(node);
    YGNodeReset(clone);
    printed = nullptr;
    clone->print(&context);
    EXPECT_EQ(printed, nullptr);
    YGNodeFree(clone);
}

}  // namespace
}  // namespace orvane::test
