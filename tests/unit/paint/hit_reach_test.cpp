// What a subtree keeps of where it can be hit lets the hit test pass over it. With fonts whose lines are
// taller than their size, as real fonts are, a text reaches outside its box, and so does much else: the hit
// test must find what the walk into every subtree finds, and still look into no more than what lies under
// the point.
#include <functional>
#include <limits>

#include "PaintTest.h"

namespace orvane::test {
namespace {

// Lines of the size and two pixels more, with a descent of 2; characters as wide as the recording host's.
decltype(OvHostCallbacks::create_font) recording_create_font = nullptr;

void use_tall_fonts(OvHostCallbacks& table) {
    recording_create_font = table.create_font;
    table.create_font = [](uint32_t window, const char* face, uint32_t size, uint32_t weight, uint32_t style,
                           uint32_t decoration, OvFontMetrics* metrics) {
        const int32_t font = recording_create_font(window, face, size, weight, style, decoration, metrics);
        const auto ascent = static_cast<int16_t>(size);
        metrics->height = static_cast<int16_t>(ascent + 2);
        metrics->baseline = ascent;
        metrics->descent = 2;
        return font;
    };
}

std::string name_of(const H5ElementTag* hit) {
    if (!hit) return "nothing";
    return hit->get_id().empty() ? hit->get_tag_name() : hit->get_id();
}

// What `markup` gives for each number below `count`.
std::string repeated(int count, const std::function<std::string(int)>& markup) {
    std::string all;
    for (int i = 0; i < count; ++i) all += markup(i);
    return all;
}

}  // namespace

class TallFontHits : public PaintTest {
protected:
    TallFontHits() : PaintTest(use_tall_fonts) {}

    void TearDown() override {
        H5ElementTag::hit_index_threshold = ChildHitIndex::kFewestChildren;
        H5ElementTag::passes_over_subtrees = true;
        PaintTest::TearDown();
    }

    // Sweeps a lattice over the part of the window that the pages use, as the document finds the element
    // under a point, and again with a walk into every subtree and every child; reports the first point
    // where the two differ.
    void expect_same_as_full_walk(const std::string& context) {
        const auto sweep = [this] {
            std::vector<const H5ElementTag*> hits;
            for (int y = 0; y <= 330; y += 3) {
                for (int x = 0; x <= 420; x += 3) hits.push_back(document().element_from_point(x, y));
            }
            return hits;
        };
        const std::vector<const H5ElementTag*> kept = sweep();
        H5ElementTag::hit_index_threshold = std::numeric_limits<size_t>::max();
        H5ElementTag::passes_over_subtrees = false;
        const std::vector<const H5ElementTag*> full = sweep();
        H5ElementTag::hit_index_threshold = ChildHitIndex::kFewestChildren;
        H5ElementTag::passes_over_subtrees = true;
        for (size_t index = 0; index < kept.size(); ++index) {
            if (kept[index] == full[index]) continue;
            ADD_FAILURE() << context << ": at " << index % 141 * 3 << "," << index / 141 * 3 << " "
                          << name_of(kept[index]) << " is hit, and " << name_of(full[index])
                          << " by the walk into every subtree";
            return;
        }
    }
};

TEST_F(TallFontHits, FindWhatTheWalkIntoEverySubtreeFinds) {
    // Texts in boxes lower than their lines, in cards that transforms scale below and above 1.
    const std::string cards =
        "<div id=p style='display:flex;flex-direction:row;flex-wrap:wrap;width:400px'>" +
        repeated(40,
                 [](int i) {
                     return string_format(
                         "<div id=c%d style='width:46px;height:30px;margin:2px;transform:scale(%g)'>"
                         "<text id=t%d style='width:40px;height:8px;background-color:blue'>Item 12345</text>"
                         "<text style='width:30px;height:6px'>x7</text></div>",
                         i, 0.5 + i % 7 * 0.15, i);
                 }) +
        "</div>";
    const std::pair<const char*, std::string> pages[] = {
        {"texts in scaled cards", cards},
        // Children pulled out by negative margins, or placed outside their parents.
        {"negative margins and absolute places",
         "<div id=p style='display:flex;flex-direction:row;flex-wrap:wrap;width:400px'>" +
             repeated(
                 36,
                 [](int i) {
                     return string_format(
                         "<div id=c%d style='width:40px;height:30px;margin:4px;position:relative'>"
                         "<div id=n%d style='width:30px;height:10px;margin-top:-12px;margin-left:-9px'></div>"
                         "<div id=a%d "
                         "style='position:absolute;left:-20px;top:%dpx;width:12px;height:12px'></div></div>",
                         i, i, i, 24 - i % 5 * 12);
                 }) +
             "</div>"},
        // Turned and skewed subtrees, with texts and children outside their boxes.
        {"turned and skewed cards",
         "<div id=p style='display:flex;flex-direction:row;flex-wrap:wrap;width:400px'>" +
             repeated(24,
                      [](int i) {
                          return string_format(
                              "<div id=c%d style='width:50px;height:40px;margin:10px;transform:%s'>"
                              "<text id=t%d style='width:20px;height:5px'>turned text</text>"
                              "<div style='width:8px;height:8px;margin-left:48px'></div></div>",
                              i, i % 2 ? "rotate(20deg)" : "skewX(30deg) scale(1.5)", i);
                      }) +
             "</div>"},
        // Containers that clip what reaches outside them, and one that scrolls.
        {"clips and a scroll container",
         "<div id=p style='display:flex;flex-direction:row;flex-wrap:wrap;width:400px'>" +
             repeated(12,
                      [](int i) {
                          return string_format(
                              "<div id=c%d style='width:90px;height:60px;margin:5px;overflow:hidden'>"
                              "<div id=i%d style='width:120px;height:20px;margin-top:-5px'></div>"
                              "<text id=t%d style='width:80px;height:4px'>clipped text</text></div>",
                              i, i, i);
                      }) +
             "<div id=s style='width:200px;height:60px;overflow:scroll'>" +
             repeated(12,
                      [](int i) {
                          return string_format(
                              "<div id=r%d style='width:180px;height:12px;margin-left:-%dpx'></div>", i, i);
                      }) +
             "</div></div>"},
        // Fixed children inside a container that shows its overflow, with texts that reach out of them.
        {"fixed children",
         "<div id=p style='width:100px;height:50px'>" +
             repeated(8,
                      [](int i) {
                          return string_format(
                              "<div id=f%d style='position:fixed;left:%dpx;top:200px;width:30px;height:30px'>"
                              "<text id=t%d style='width:30px;height:2px'>fixed</text></div>",
                              i, i * 40, i);
                      }) +
             "</div>"},
    };
    for (const auto& [name, page] : pages) {
        show(page);
        expect_same_as_full_walk(name);
    }
    show(pages[3].second);
    run("$('s').scrollTop = 30");
    expect_same_as_full_walk("after a scroll");

    // Scales that leave less room than those under which the reach was first worked out.
    show(cards);
    expect_same_as_full_walk("cards as they are");
    run("for (let i = 0; i < 40; ++i) $('c' + i).style.transform = 'scale(0.4) rotate(' + (i % 3) + 'deg)'");
    expect_same_as_full_walk("cards scaled down");
    run("for (let i = 0; i < 40; ++i) $('c' + i).style.transform = 'scale(0.15)'");
    expect_same_as_full_walk("cards scaled further down");
    run("$('t3').firstChild.data = 'a much longer text than the box'; $('p').style.transform = 'scale(0.7)'");
    expect_same_as_full_walk("a longer text in a scaled container");

    // Elements that script pins, whose boxes no longer say where their children lie.
    show(cards);
    expect_same_as_full_walk("before the pins");
    run("$('c3').setGlobalMatrix([2, 0, 0, 2, 300, 200]); $('c5').setGlobalMatrix([0, 1, -1, 0, 150, 150]);"
        "$('t7').setGlobalMatrix([1, 0, 0, 1, 20, 290])");
    expect_same_as_full_walk("with matrices set by script");
}

// While every card's transform changes at each frame, as an animation changes it, the hit test looks into
// the cards under the point and passes over the others, however far their texts reach out of their boxes.
TEST_F(TallFontHits, LookIntoWhatLiesUnderThePointAlone) {
    const std::string grid = repeated(60, [](int i) {
        return string_format(
            "<div id=c%d style='display:flex;flex-direction:column;align-items:center;width:64px;height:40px;"
            "margin:2px;padding:2px'><div style='width:18px;height:14px'></div>"
            "<text id=t%d style='width:56px;height:10px'>Item %d</text></div>",
            i, i, i);
    });
    for (const char* container : {"display:flex;flex-direction:row;flex-wrap:wrap;width:400px",
                                  "display:flex;flex-direction:row;flex-wrap:wrap;width:400px;height:300px;"
                                  "overflow:hidden"}) {
        show(string_format("<div id=p style='%s'>%s</div>", container, grid.c_str()));
        for (const char* scale : {"1", "0.95", "0.9", "0.6", "0.97"}) {
            run(string_format("for (let i = 0; i < 60; ++i) $('c' + i).style.transform = 'scale(%s)'",
                              scale));
            // The middle of the fourteenth card's text, and of its box below the text.
            const Rect text = document().get_element_by_id("t13")->get_global_rect();
            const Rect card = document().get_element_by_id("c13")->get_global_rect();
            const auto x = static_cast<int>(card.x + card.width / 2);
            for (const int y :
                 {static_cast<int>(text.y + text.height / 2), static_cast<int>(card.bottom() - 1)}) {
                H5ElementTag::passes_over_subtrees = false;
                const std::string walked = name_of(document().get_root()->hit_test(x, y));
                H5ElementTag::passes_over_subtrees = true;
                EXPECT_THAT(walked, testing::AnyOf("t13", "c13")) << container << " at " << scale;
                H5ElementTag::hit_tests_entered = 0;
                EXPECT_EQ(name_of(document().get_root()->hit_test(x, y)), walked)
                    << container << " at " << scale;
                // The root, the body, the container and the card under the point, and a neighbour or two
                // whose reach holds the point.
                EXPECT_LE(H5ElementTag::hit_tests_entered, 6u) << container << " at " << scale;
            }
        }
    }
}

}  // namespace orvane::test
