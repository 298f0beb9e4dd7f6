/*
 * Builds and lays out a yoga tree of a root, a wrapping grid and its cards, each with an icon and
 * two texts. The root owns every node; the probe and the list of cards only point into its tree
 * and are dropped with it. build() must come before any layout, and the two change methods alter
 * the tree and then lay it out again.
 */
#include "YogaFloor.h"

#include <yoga/Yoga.h>

namespace orvane::bench {
namespace {

// The fixed advance of the benchmark's host, at the page's 10px font.
YGSize measure_text(YGNodeRef, float, YGMeasureMode, float, YGMeasureMode) {
    return {30.0f, 10.0f};
}

YGNodeRef box(YGFlexDirection direction, float width, float height) {
    // The engine leaves positions unrounded.
    YGConfigSetPointScaleFactor(YGConfigGetDefault(), 0);
    YGNodeRef node = YGNodeNew();
    YGNodeStyleSetFlexDirection(node, direction);
    YGNodeStyleSetFlexShrink(node, 0);
    YGNodeStyleSetWidth(node, width);
    YGNodeStyleSetHeight(node, height);
    return node;
}

YGNodeRef text(float width, float height) {
    YGNodeRef node = box(YGFlexDirectionRow, width, height);
    // Yoga lets only a leaf with a measure function be marked dirty by hand, which
    // change_probe_text() relies on.
    YGNodeSetMeasureFunc(node, measure_text);
    return node;
}

void append(YGNodeRef parent, YGNodeRef child) {
    YGNodeInsertChild(parent, child, YGNodeGetChildCount(parent));
}

}  // namespace

YogaFloor::~YogaFloor() {
    free_tree();
}

void YogaFloor::free_tree() {
    if (root_) YGNodeFreeRecursive(root_);
    root_ = probe_ = nullptr;
    card_nodes_.clear();
    // New cards are built at 72x50, so the flag must start over with them.
    compact_ = false;
}

void YogaFloor::build() {
    free_tree();
    root_ = box(YGFlexDirectionColumn, 1920, 1080);
    YGNodeRef grid = box(YGFlexDirectionRow, 1920, 1080);
    YGNodeStyleSetFlexWrap(grid, YGWrapWrap);
    YGNodeStyleSetAlignContent(grid, YGAlignFlexStart);
    YGNodeStyleSetAlignItems(grid, YGAlignFlexStart);
    YGNodeStyleSetOverflow(grid, YGOverflowHidden);
    append(root_, grid);
    card_nodes_.reserve(static_cast<size_t>(cards_));
    for (int i = 0; i < cards_; ++i) {
        // With its margins a card takes 76x54: 25 fit in a row of 1920, and 500 cards fill 20
        // rows, exactly 1080 high.
        YGNodeRef card = box(YGFlexDirectionColumn, 72, 50);
        YGNodeStyleSetAlignItems(card, YGAlignCenter);
        YGNodeStyleSetMargin(card, YGEdgeAll, 2);
        YGNodeStyleSetPadding(card, YGEdgeAll, 2);
        YGNodeRef icon = box(YGFlexDirectionRow, 18, 18);
        YGNodeStyleSetBorder(icon, YGEdgeAll, 1);
        append(card, icon);
        append(card, text(60, 12));
        YGNodeRef count = text(60, 12);
        append(card, count);
        if (i == 0) probe_ = count;
        append(grid, card);
        card_nodes_.push_back(card);
    }
}

void YogaFloor::lay_out() {
    YGNodeCalculateLayout(root_, 1920, 1080, YGDirectionLTR);
}

void YogaFloor::change_probe_text() {
    // Dirtiness spreads to the ancestors, so the layout reaches this text again and can reuse what
    // it has for untouched cards.
    if (probe_) YGNodeMarkDirty(probe_);
    lay_out();
}

void YogaFloor::toggle_compact() {
    compact_ = !compact_;
    for (YGNodeRef card : card_nodes_) {
        // Compact cards take 68x50 with margins, so 28 fit in a row instead of 25 and the grid
        // wraps anew.
        YGNodeStyleSetWidth(card, compact_ ? 64 : 72);
        YGNodeStyleSetHeight(card, compact_ ? 46 : 50);
    }
    lay_out();
}

}  // namespace orvane::bench
