/* What we add to yoga: a node can be laid out again where it stands, with the inputs of its last layout. */
#pragma once

#include <cstdint>

#include <yoga/Yoga.h>

/* The inputs of a node's last layout that placed its children, as its owner or the root's caller gave them.
 */
struct YGLayoutInputs {
    float availableWidth = 0;
    float availableHeight = 0;
    float ownerWidth = 0;
    float ownerHeight = 0;
    uint8_t ownerDirection = 0;
    uint8_t widthMeasureMode = 0;
    uint8_t heightMeasureMode = 0;
    bool known = false;
    /* Whether the node's last layout lined its children up by their baselines, which reads every child's. */
    bool baselineLayout = false;
};

/* Lays out the node's subtree again with the inputs of its last layout, leaving its own position, and its
 * owner and the rest of the tree, as they are. It is for a node whose size and baseline its content cannot
 * change, which the caller makes sure of: the node's box then comes out as it was, and what lies below it as
 * a layout of the whole tree would place it. False, with nothing done, for a node never laid out. */
YOGA_EXPORT bool YGNodeLayoutInPlace(YGNodeRef node);
