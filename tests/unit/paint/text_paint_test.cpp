#include "PaintTest.h"

namespace orvane::test {

class TextPainting : public PaintTest {
protected:
    struct FieldCase {
        std::string style;
        std::string content;
        std::string expected;
    };

    // The field has room for eight characters on a line.
    void check_fields(std::initializer_list<FieldCase> cases) {
        for (const FieldCase& each : cases) {
            // The content is parsed as markup, so a case can hold br and span elements.
            show("<text style='width:40px;" + each.style + "'>" + each.content + "</text>");
            EXPECT_EQ(placed_texts(), each.expected) << each.style << " " << each.content;
        }
    }
};

TEST_F(TextPainting, FieldsBreakLines) {
    // A space stays at the end of the line it breaks, and a word longer than a whole line is split
    // where it stands instead of moving down. A hyphen takes one of the eight places. Padding and
    // border come out of the 40 pixels: 40 - 10 - 2 leaves 28, room for five characters, which
    // begin at x 1 + 5 and y 1 + 2.
    check_fields({
        {"", "one wrapping", "one wrap@0,0|ping@0,10"},
        {"word-break:break-word", "one wrapping", "one @0,0|wrapping@0,10"},
        {"word-break:break-word", "a overlongword", "a overlo@0,0|ngword@0,10"},
        {"hyphens:auto", "one wrapping", "one wra-@0,0|pping@0,10"},
        {"", "一二三四五六七八九", "一二三四五六七八@0,0|九@0,10"},
        {"line-height:15px", "a<br><br>b", "a@0,0|b@0,30"},
        {"padding:2px 5px;border:1px solid red", "abcdefg", "abcde@6,3|fg@6,13"},
        // Yoga does not measure this one, and the third line begins below it.
        {"height:15px", "abcdefghijklmnopqrs", "abcdefgh@0,0|ijklmnop@0,10"},
    });
}

TEST_F(TextPainting, FieldsAlignLines) {
    // The space that ends a line does not count when the line is aligned: "one " starts at 40 - 15
    // = 25. Smaller text beside a 20px span is lowered to the bottom of the taller line, here to y
    // 10.
    check_fields({
        {"text-align:right;word-break:break-word", "one wrapping", "one @25,0|wrapping@0,10"},
        {"text-align:center", "abcd<br>ab", "abcd@10,0|ab@15,10"},
        {"line-height:20px;vertical-align:middle", "a", "a@0,5"},
        {"vertical-align:bottom", "a<span style='font-size:20px'>b</span>c", "a@0,10|b@5,0|c@15,10"},
        {"letter-spacing:2px", "abc", "a@0,0|b@7,0|c@14,0"},
    });
    // Until here each letter is its own piece, 5 + 2 = 7 pixels after the last. With the
    // capability the text stays whole and its record carries the spacing.
    host.capabilities.letter_spacing = 1;
    check_fields({{"letter-spacing:2px", "ab c", "ab c@0,0"}});
    EXPECT_EQ(window().records<OvDrawTextBuffer>().at(0).letter_spacing, 2);
}

TEST_F(TextPainting, ClampedFieldsEndInAnEllipsis) {
    // The ellipsis takes three of the eight places, so "ijklm" keeps five and the dots start at
    // 25. Text that just fills its last permitted line gets none.
    check_fields({
        {"line-clamp:2", "abcdefghijklmnopqrs", "abcdefgh@0,0|ijklm@0,10|...@25,10"},
        {"line-clamp:1", "ab<br>cd", "ab@0,0|...@10,0"},
        {"line-clamp:2", "abcdefghijk", "abcdefgh@0,0|ijk@0,10"},
        {"line-clamp:1", "abcdefgh", "abcdefgh@0,0"},
    });
}

// Dal (U+062F) and reh (U+0631) do not join, so they are shown in their isolated forms U+FEA9 and U+FEAD.
TEST_F(TextPainting, RightToLeftTextIsDrawnInVisualOrder) {
    // The ellipsis goes on the left of right-to-left text, at 30 - 15 = 15. In the last case the
    // field sets no direction, so the line starts at the left edge, yet its dots still come before
    // the letters.
    check_fields({
        {"direction:rtl", "abc", "abc@25,0"},
        {"direction:rtl", "\u062F\u0631 ab", "ab \uFEAD\uFEA9@15,0"},
        {"direction:rtl;text-align:center", "\u062F\u0631", "\uFEAD\uFEA9@15,0"},
        {"direction:rtl;line-clamp:1", "\u062F\u0631<br>\u062F", "\uFEAD\uFEA9@30,0|...@15,0"},
        {"direction:rtl;line-clamp:2",
         "\u062F\u062F\u062F\u062F\u062F\u062F\u062F\u062F<br>\u062F\u0631<br>\u062F",
         "\uFEA9\uFEA9\uFEA9\uFEA9\uFEA9\uFEA9\uFEA9\uFEA9@0,0|\uFEAD\uFEA9@30,10|...@15,10"},
        {"", "a \u062F \u0631", "a \uFEAD \uFEA9@0,0"},
        {"line-clamp:1", "\u062F\u0631<br>\u062F", "\uFEAD\uFEA9@15,0|...@0,0"},
    });
    show("<div>a \u062F\u0631</div>");
    EXPECT_EQ(placed_texts(), "a \uFEAD\uFEA9@0,0");
}

TEST_F(TextPainting, AFieldOfKnownSizeRewrapsWhenItIsResized) {
    // The field's height is fixed and its width follows the container, so only the new width can
    // cause the second wrapping: 20 pixels hold four characters.
    show(
        "<div id=a style='width:40px;flex-direction:column'><text "
        "style='height:50px'>abcdefghij</text></div>");
    EXPECT_EQ(placed_texts(), "abcdefgh@0,0|ij@0,10");
    run("$('a').style.width = '20px'");
    EXPECT_EQ(placed_texts(), "abcd@0,0|efgh@0,10|ij@0,20");
}

// One field's text changes in place: each step is drawn and measured as a field that showed it from the
// start.
TEST_F(TextPainting, AFieldFollowsItsTextFromOneLineToManyAndBack) {
    // With flex-start the field is as wide as its text, which is what the width of each step
    // checks.
    show(
        "<div style='width:40px;flex-direction:column;align-items:flex-start'><text id=t>ab</text>"
        "<text id=u></text></div>");
    // Steps build on each other, so word-break and centring stay on. The last space of "ab cd "
    // counts in the width, 30, but not in the centring: (30 - 25) / 2 = 2.5 shows as 2.
    const struct {
        std::string code;
        std::string expected;
        float width;
    } steps[] = {
        {"", "ab@0,0", 10},
        {"$('t').firstChild.data = 'one wrapping text'", "one wrap@0,0|ping tex@0,10|t@0,20", 40},
        {"$('t').firstChild.data = 'ab cd'", "ab cd@0,0", 25},
        {"$('t').style.wordBreak = 'break-word'; $('t').firstChild.data = 'one wrapping'",
         "one @0,0|wrapping@0,10", 40},
        {"$('t').style.textAlign = 'center'", "one @12,0|wrapping@0,10", 40},
        {"$('t').firstChild.data = 'ab  cd  '", "ab cd @2,0", 30},
        // The text node moves to the other field and back.
        {"$('u').appendChild($('t').firstChild)", "ab cd @0,0", 0},
        {"$('t').appendChild($('u').firstChild)", "ab cd @2,0", 30},
        {"$('t').textContent = 'x'", "x@0,0", 5},
    };
    for (const auto& step : steps) {
        if (!step.code.empty()) run(step.code);
        EXPECT_EQ(placed_texts(), step.expected) << step.code;
        EXPECT_EQ(document().get_element_by_id("t")->get_layout_box().width, step.width) << step.code;
    }
}

// The pieces of a field are hit as the element that holds their text; the field holds its own.
TEST_F(TextPainting, EachPieceIsHitAsItsParent) {
    show(
        "<text id=t style='width:40px;word-break:break-word'>ab <span id=s>cd</span> ef<br>"
        "ghijkl <span id=v>mn</span></text>");
    // Hit points are given from the field's corner, and its global matrix turns them into points
    // of the document.
    const Matrix2D field = document().get_element_by_id("t")->getGlobalMatrix();
    const auto hit_at = [&](int x, int y) {
        const H5ElementTag* hit =
            document().element_from_point(static_cast<int>(field.tx) + x, static_cast<int>(field.ty) + y);
        return hit ? hit->get_id() : std::string("nothing");
    };
    // "ab cd ef" on the first line, "ghijkl " on the second and "mn" on the third.
    const struct {
        int x, y;
        std::string expected;
    } hits[] = {{2, 5, "t"},  {17, 5, "s"},  {23, 5, "s"}, {27, 5, "t"}, {37, 5, "t"},
                {2, 15, "t"}, {33, 15, "t"}, {2, 25, "v"}, {8, 25, "v"}};
    for (const auto& [x, y, expected] : hits) {
        EXPECT_EQ(hit_at(x, y), expected) << x << "," << y;
    }
}

TEST_F(TextPainting, EachPieceTakesTheStyleOfItsParent) {
    show(
        "<text>a<span style='font-size:25px;color:blue;text-decoration:underline line-through;"
        "text-shadow:1px 2px 3px red'>bc</span></text>");
    // The shadow is drawn before its own text and the two decoration lines after it.
    EXPECT_EQ(outline(), "group( text blur text line line )");
    const auto texts = window().records<OvDrawTextBuffer>();
    EXPECT_EQ(texts.at(0).color.b, 0);
    EXPECT_EQ(texts.at(1).color.b, 255);
    EXPECT_EQ(host.font_sizes.at(texts.at(1).font), 25u);
    // The low half of the id numbers the batch, and the last one is 0.
    EXPECT_EQ(texts.at(0).element_id, texts.at(1).element_id + 1);

    const auto shadow = window().records<OvDrawTextShadowBuffer>().at(0);
    // The piece starts at x 5, after "a", and the shadow's offset of 1 and 2 is added to that.
    EXPECT_EQ(std::tuple(shadow.matrix.e, shadow.matrix.f, shadow.blur), std::tuple(6, 2, 3));
    const auto lines = window().records<OvDrawLineBuffer>();
    // Line ends are measured from the piece, not the field: two characters of 12.5 pixels end at
    // 25.
    EXPECT_EQ(std::tuple(lines.at(0).start.y, lines.at(0).end.x, lines.at(0).width), std::tuple(24, 25, 2u));
    EXPECT_EQ(lines.at(1).start.y, 15);
}

}  // namespace orvane::test
