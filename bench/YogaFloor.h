// The floor under the engine's figures: yoga alone, laying out the tree of the grid page with the
// page's styles set directly, and no style, text or drawing work around it.
#pragma once

#include <vector>

struct YGNode;

namespace orvane::bench {

class YogaFloor {
public:
    explicit YogaFloor(int cards) : cards_(cards) {}
    ~YogaFloor();
    YogaFloor(const YogaFloor&) = delete;
    YogaFloor& operator=(const YogaFloor&) = delete;

    // Builds the tree, in place of the last one.
    void build();
    // Lays out the tree as it stands.
    void lay_out();
    // Marks the text of the first card's count as changed and lays out again.
    void change_probe_text();
    // Resizes every card, back and forth, and lays out again.
    void toggle_compact();

private:
    void free_tree();

    const int cards_;
    YGNode* root_ = nullptr;
    YGNode* probe_ = nullptr;
    std::vector<YGNode*> card_nodes_;
    bool compact_ = false;
};

}  // namespace orvane::bench
