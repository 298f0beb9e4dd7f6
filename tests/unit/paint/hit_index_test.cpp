// An element with many children looks them up by place in the hit test. Whatever the layout, and after any
// change, it must find what the walk over every child finds.
#include <functional>
#include <limits>

#include "PaintTest.h"

namespace orvane::test {

class HitIndex : public PaintTest {
protected:
    void TearDown() override {
        H5ElementTag::hit_index_threshold = kThreshold;
        PaintTest::TearDown();
    }

    static std::string name_of(const H5ElementTag* hit) {
        if (!hit) return "nothing";
        return hit->get_id().empty() ? hit->get_tag_name() : hit->get_id();
    }

    H5ElementTag& container_element() { return *document().get_element_by_id("p")->as_tag(); }

    std::string hit_at(int x, int y) { return name_of(document().element_from_point(x, y)); }

    // Sweeps a lattice over the part of the window that the pages use, once with the index and once with
    // the plain walk, and reports the first point where they differ.
    void expect_same_as_plain_walk(const std::string& context) {
        H5ElementTag& root = *document().get_root();
        const auto sweep = [&root] {
            std::vector<const H5ElementTag*> hits;
            for (int y = 0; y <= 320; y += 3) {
                for (int x = 0; x <= 420; x += 3) hits.push_back(root.hit_test(x, y));
            }
            return hits;
        };
        const std::vector<const H5ElementTag*> indexed = sweep();
        H5ElementTag::hit_index_threshold = std::numeric_limits<size_t>::max();
        const std::vector<const H5ElementTag*> plain = sweep();
        H5ElementTag::hit_index_threshold = kThreshold;
        for (size_t index = 0; index < indexed.size(); ++index) {
            if (indexed[index] == plain[index]) continue;
            const int x = static_cast<int>(index % 141) * 3;
            const int y = static_cast<int>(index / 141) * 3;
            ADD_FAILURE() << context << ": at " << x << "," << y << " the index finds "
                          << name_of(indexed[index]) << " and the walk " << name_of(plain[index]);
            return;
        }
    }

    static constexpr size_t kThreshold = ChildHitIndex::kFewestChildren;
};

namespace {

using Numbered = std::function<std::string(int)>;

// Children c0, c1, ..., each with the style and the content that the functions give it.
std::string children(int count, const Numbered& style, const Numbered& content = nullptr) {
    std::string markup;
    for (int i = 0; i < count; ++i) {
        markup += string_format("<div id=c%d style='%s'>%s</div>", i, style(i).c_str(),
                                content ? content(i).c_str() : "");
    }
    return markup;
}

std::string container(const std::string& style, const std::string& content) {
    return "<div id=p style='" + style + "'>" + content + "</div>";
}

}  // namespace

TEST_F(HitIndex, FindsWhatThePlainWalkFinds) {
    const std::string layouts[] = {
        // Overlapping boxes placed at will, some raised or lowered by a z-index.
        container("position:relative;width:400px;height:300px",
                  children(48,
                           [](int i) {
                               return string_format(
                                   "position:absolute;left:%dpx;top:%dpx;width:%dpx;height:%dpx;%s",
                                   i % 8 * 45 + i / 8 % 2 * 10, i / 8 * 45, 30 + i % 3 * 10, 30 + i % 4 * 8,
                                   i % 5 == 0   ? "z-index:1"
                                   : i % 7 == 0 ? "z-index:-1"
                                                : "");
                           })),
        // Cards in rows, with what the walk skips or must look into: contents that lie outside the card,
        // no pointer events, a hidden card with a visible child, a card that is not displayed.
        container("display:flex;flex-direction:row;flex-wrap:wrap;width:400px",
                  children(
                      60,
                      [](int i) {
                          const char* extra = i % 11 == 0   ? "pointer-events:none"
                                              : i % 13 == 0 ? "visibility:hidden"
                                              : i % 17 == 0 ? "display:none"
                                                            : "";
                          return string_format("width:30px;height:24px;margin:2px;%s", extra);
                      },
                      [](int i) {
                          if (i % 7 == 0)
                              return std::string("<div style='width:10px;height:10px;left:25px'></div>");
                          return std::string("<div style='visibility:visible;width:8px;height:8px'></div>");
                      })),
        // Children that a transform turns, scales, flattens or skews.
        container("display:flex;flex-direction:row;flex-wrap:wrap;width:400px",
                  children(42,
                           [](int i) {
                               constexpr const char* kTransforms[] = {
                                   "rotate(30deg)", "scale(2)",     "scale(0.5)",         "scale(3, 0.02)",
                                   "scale(0)",      "skewX(60deg)", "translate(7px, 5px)"};
                               return string_format("margin:6px;transform:%s", kTransforms[i % 7]);
                           })),
        // A small container that shows its overflow, with children all over the page.
        container("width:60px;height:60px", children(40,
                                                     [](int i) {
                                                         return string_format(
                                                             "position:absolute;left:%dpx;top:%dpx",
                                                             i * 37 % 390, i * 53 % 290);
                                                     })),
        // A container that clips most of its children.
        container("display:flex;flex-direction:row;flex-wrap:wrap;width:200px;height:150px;overflow:hidden",
                  children(80, [](int) { return std::string("width:30px;height:30px"); })),
        // Fixed children between the others, and texts.
        container("display:flex;flex-direction:row;flex-wrap:wrap;width:400px",
                  children(40,
                           [](int i) {
                               return i % 9 == 0 ? string_format("position:fixed;left:%dpx;top:%dpx", 200 + i,
                                                                 250 - i)
                                                 : std::string("margin:3px");
                           }) +
                      "some text<text id=t style='width:45px;height:10px'>ab cd ef gh ij kl</text>more"),
        // A long column in a scrolling container, and a nested container with many children of its own.
        container("width:300px;height:200px;overflow:scroll",
                  children(50, [](int) { return std::string("width:250px;height:12px"); }) +
                      container("display:flex;flex-direction:row;flex-wrap:wrap;width:280px",
                                children(36, [](int) { return std::string("width:12px;height:12px"); }))),
    };
    for (const std::string& layout : layouts) {
        show(layout);
        expect_same_as_plain_walk(layout);
    }
    // A matrix that script sets stands for layout and transform alike.
    show(container("width:400px;height:300px", children(40, [](int) { return std::string("margin:2px"); })));
    run("$('c3').setGlobalMatrix([2, 0, 0, 2, 300, 200]); $('c5').setGlobalMatrix([0, 1, -1, 0, 150, 150])");
    expect_same_as_plain_walk("with matrices set by script");
}

// Each change would leave an index made before it with a wrong hit, at the point given.
TEST_F(HitIndex, ForgetsWhatAChangeMakesWrong) {
    // Boxes of 24 pixels placed 20 apart, so that each overlaps the next, and a few others.
    const auto boxes_and = [](const std::string& more) {
        return container("position:absolute;left:0px;top:0px;width:400px;height:300px",
                         children(40, [](int i) {
                             return string_format(
                                 "position:absolute;left:%dpx;top:%dpx;width:24px;height:24px", i % 16 * 20,
                                 i / 16 * 20);
                         }) + more);
    };
    // A text field lays out its pieces again in each layout, which forgets the hit bounds of its ancestors:
    // only its own case has one.
    const std::string text =
        boxes_and("<text id=t style='position:absolute;left:0px;top:100px;width:45px;height:10px'>ab</text>");
    const std::string page = boxes_and(
        "<div id=hidden style='display:none;position:absolute;left:0px;top:150px'></div>"
        "<div id=ghost style='visibility:hidden;position:absolute;left:40px;top:150px'></div>"
        "<div id=inert style='pointer-events:none;position:absolute;left:80px;top:150px'></div>");
    const std::string scroller =
        container("width:200px;height:100px;overflow:scroll",
                  children(40, [](int) { return std::string("width:180px;height:20px"); }));
    const char* const kNewBox =
        "const d = document.createElement('div'); d.id = 'd'; "
        "d.style.cssText = 'position:absolute;left:300px;top:200px';";
    const struct {
        const std::string& markup;
        std::string change;
        int x, y;
        const char* before;
        const char* after;
        // What the index holds stays true through a change that moves nothing: it holds the children that
        // cannot be hit now, as long as their boxes stay where they are.
        bool moves = true;
    } cases[] = {
        {page, "$('c3').style.top = '100px'", 70, 110, "p", "c3"},
        {page, "$('c4').style.transform = 'translate(0px, 100px)'", 90, 110, "p", "c4"},
        {page, "$('p').removeChild($('c5'))", 130, 10, "c6", "c6"},
        {page, "$('c0').style.zIndex = '1'", 22, 10, "c1", "c0"},
        {page, "$('p').insertBefore($('c5'), $('c1'))", 102, 10, "c5", "c4"},
        {page, std::string(kNewBox) + "$('p').appendChild(d)", 310, 210, "p", "d"},
        {page, std::string(kNewBox) + "$('p').insertBefore(d, $('c0'))", 2, 2, "c0", "c0"},
        {page, "$('c12').style.cssText = 'position:fixed;left:300px;top:250px'", 310, 260, "p", "c12"},
        {text, "$('t').firstChild.data = 'ab cd ef gh ij kl mn'", 10, 125, "p", "t"},
        {page, "$('hidden').style.display = 'block'", 10, 160, "p", "hidden"},
        {page, "$('ghost').style.visibility = 'visible'", 50, 160, "p", "ghost", false},
        {page, "$('inert').style.pointerEvents = 'auto'", 90, 160, "p", "inert", false},
        {page,
         "const g = document.createElement('div'); g.id = 'g'; $('c10').appendChild(g); "
         "g.style.cssText = 'width:10px;height:10px;top:40px'",
         205, 45, "p", "g"},
        {scroller, "$('p').scrollTop = 50", 10, 5, "c0", "c2"},
    };
    for (const auto& each : cases) {
        show(each.markup);
        EXPECT_EQ(hit_at(each.x, each.y), each.before) << each.change;
        expect_same_as_plain_walk("before " + each.change);
        EXPECT_TRUE(container_element().has_hit_index()) << each.change;
        run(each.change);
        if (each.moves) {
            EXPECT_FALSE(container_element().has_hit_index()) << each.change;
        }
        EXPECT_EQ(hit_at(each.x, each.y), each.after) << each.change;
        expect_same_as_plain_walk("after " + each.change);
    }
}

// What a subtree keeps of where it can be hit outlives a move of it, but not a move within it, a change of
// size, or a scale below what a text's pieces fill: each change would leave a wrong hit at the point given.
TEST_F(HitIndex, KeptBoundsFollowMovesSizesAndScales) {
    const std::string page =
        container("position:absolute;left:0px;top:0px;width:400px;height:300px",
                  "<div id=k style='position:absolute;left:100px;top:100px;width:40px;height:40px'>"
                  "<div id=i style='width:10px;height:10px'></div></div>"
                  "<div id=k2 style='position:absolute;left:200px;top:100px;width:40px;height:40px'>"
                  "<text id=t style='width:40px;height:10px'>abcdefgh</text></div>");
    const struct {
        std::string change;
        int x, y;
        const char* before;
        const char* after;
    } cases[] = {
        // The card leaves the container's box, which must no longer pass over the point.
        {"$('k').style.transform = 'translate(0px, 250px)'", 105, 355, "body", "i"},
        {"$('p').style.transform = 'translate(50px, 0px)'", 155, 105, "p", "i"},
        {"$('i').style.width = '60px'", 150, 105, "p", "i"},
        {"$('k').style.width = '5px'", 108, 105, "i", "i"},
        // The pieces keep their size under the scale, and stick out of the box that shrinks about its centre.
        {"$('k2').style.transform = 'scale(0.5)'", 245, 112, "p", "t"},
    };
    for (const auto& each : cases) {
        show(page);
        EXPECT_EQ(hit_at(each.x, each.y), each.before) << each.change;
        run(each.change);
        EXPECT_EQ(hit_at(each.x, each.y), each.after) << each.change;
    }
}

// A change of the child list holds for the next hit test, before any layout: the children keep their boxes,
// but not their places in paint order.
TEST_F(HitIndex, ForgetsAChangeOfTheChildListAtOnce) {
    show(container("position:absolute;left:0px;top:0px;width:400px;height:300px", children(40, [](int i) {
                       return string_format("position:absolute;left:%dpx;top:0px", i * 10);
                   })));
    H5ElementTag& parent = container_element();
    H5ElementTag& root = *document().get_root();
    const auto child = [&](int number) { return document().get_element_by_id("c" + std::to_string(number)); };
    expect_same_as_plain_walk("before the changes");
    ASSERT_TRUE(parent.has_hit_index());
    parent.removeChild(child(5));
    EXPECT_EQ(name_of(root.hit_test(65, 5)), "c6");
    expect_same_as_plain_walk("after removing c5");
    parent.insertBefore(child(9), child(0));
    EXPECT_EQ(name_of(root.hit_test(85, 5)), "c8");
    expect_same_as_plain_walk("after moving c9 to the front");
    parent.appendChild(child(7));
    EXPECT_EQ(name_of(root.hit_test(75, 5)), "c7");
    expect_same_as_plain_walk("after moving c7 to the back");
}

TEST_F(HitIndex, AHitTestAfterTheFirstAllocatesNothing) {
    show(container("display:flex;flex-wrap:wrap;width:400px;height:200px;overflow:hidden",
                   children(400, [](int) { return std::string("width:18px;height:18px"); })));
    H5ElementTag& root = *document().get_root();
    // The first hit tests walk every child, and the next one builds the index.
    for (uint32_t walk = 0; walk < ChildHitIndex::kWalksBeforeBuilding; ++walk) {
        EXPECT_EQ(name_of(root.hit_test(5, 5)), "c0");
        EXPECT_FALSE(container_element().has_hit_index());
    }
    EXPECT_EQ(name_of(root.hit_test(6, 5)), "c0");
    EXPECT_TRUE(container_element().has_hit_index());
    const auto allocations = count_heap_allocations([&] {
        for (int y = 0; y < 200; y += 7) {
            for (int x = 0; x < 400; x += 7) root.hit_test(x, y);
        }
    });
    EXPECT_EQ(allocations.value_or(0), 0u);
    // Columns of eleven, since a flex container lays out a column unless it says otherwise.
    EXPECT_EQ(name_of(root.hit_test(25, 25)), "c12");
}

}  // namespace orvane::test
