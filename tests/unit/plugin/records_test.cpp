// The draw records as a host reads them, made without a page.
#include <gmock/gmock.h>

#include <cmath>
#include <cstring>

#include "common/public/Handler.h"
#include "support/RecordingHost.h"
#include "unityplugin/UnityWindow.h"

namespace orvane::test {
namespace {

// Draws straight into a window's command list and reads it back: an entry of commands() holds a
// type tag and a pointer to a record, and the tests compare the record's fields with worked
// values. The fixture's `at` checks the tag and casts the pointer, and floats_of turns a geometry
// struct into a list that gtest can compare and print. Hash tests paint frames through
// hash_of_frame on the same window, so later frames also meet what earlier ones left there.
// Records are found by index, so the order of the draw calls in a test fixes the indices that its
// checks use.
template <class Value>
std::vector<float> floats_of(const Value& value) {
    // The bit_cast compiles only if the array is exactly as large as the value, so a struct whose
    // size is no multiple of four bytes is refused. The floats come out in the order of the
    // struct's fields.
    const auto floats = std::bit_cast<std::array<float, sizeof(Value) / sizeof(float)>>(value);
    return {floats.begin(), floats.end()};
}

class Records : public testing::Test {
protected:
    using Floats = std::vector<float>;

    // A wrong tag is reported but does not stop the test, and the cast goes ahead regardless.
    // Nothing here checks the index, so a test should first assert the number of commands.
    template <class Record>
    const Record& at(size_t index, OvCommandType type) {
        EXPECT_EQ(draw.commands()[index]->type, type);
        return *static_cast<const Record*>(draw.commands()[index]->record);
    }

    uint32_t hash_of_frame(const std::function<void()>& paint) {
        draw.start_frame(nullptr);
        paint();
        return draw.frame_hash();
    }

    // Six different numbers, so that a swapped or wrongly negated component shows in the
    // comparison.
    const Matrix2D kSkewed{1, 2, 3, 4, 5, 6};
    const Rect kBox{10, 20, 30, 40};
    const WebColor kColor{1, 2, 3, 4};
    RecordingHost host;
    // Members are initialised in the order they are declared, so this must stay below `host`,
    // whose window it refers to.
    unityPlugin::UnityWindow& draw = *unityPlugin::UnityWindow::from_handle(host.create_window().handle);
};

TEST_F(Records, FlipYInMatricesAndInSomeGeometry) {
    // The seven calls become the commands 0 to 6 in this order, each of another kind.
    draw.draw_rect(0, 7, kSkewed, kBox, kColor, {1, 2, 3, 4, 5, 6, 7, 8});
    draw.draw_box_shadow(0, 7, {}, {.box = kBox, .blur = 2});
    draw.draw_line(0, 7, {}, {.from = {1, 2}, .to = {3, 4}});
    draw.draw_render_target(9, {}, kBox, {64, 32});
    draw.draw_border(0, 7, {}, {.left = {1}, .top = {2}, .right = {3}, .bottom = {4}}, kBox);
    draw.draw_text(0, 7, {}, "a", {.font = 1, .box = kBox});
    draw.push_slot(0, 7, {}, Handler(12), kBox);
    ASSERT_EQ(draw.commands().size(), 7u);

    // A flipped box has its y negated and keeps its height: 20 becomes -20 and 40 stays.
    const Floats flipped{10, -20, 30, 40}, upright{10, 20, 30, 40};
    const auto& rect = at<OvDrawRectBuffer>(0, OV_CMD_RECT);
    EXPECT_EQ(rect.element_id, 7u);
    // With y turned over on both sides of the matrix, b, c and f change sign, while d is negated
    // twice and stays 4.
    EXPECT_EQ(floats_of(rect.matrix), (Floats{1, -2, -3, 4, 5, -6}));
    EXPECT_EQ(floats_of(rect.rect), flipped);
    // The bytes lie in memory as 1, 2, 3, 4, so a little-endian read as one integer puts the red 1
    // lowest.
    EXPECT_EQ(std::bit_cast<uint32_t>(rect.color), 0x04030201u) << "red comes first";
    // The eight radii are taken in pairs, and 5 and 6 are the third pair.
    EXPECT_EQ(floats_of(rect.radii.bottom_right), (Floats{5, 6}));
    EXPECT_EQ(floats_of(at<OvDrawBoxShadowBuffer>(1, OV_CMD_BOX_SHADOW).box), flipped);
    EXPECT_EQ(floats_of(at<OvDrawLineBuffer>(2, OV_CMD_LINE).end), (Floats{3, -4}));
    // A render target arrives as an ordinary image record, whose source is its full size of 64 by
    // 32.
    const auto& image = at<OvDrawImageBuffer>(3, OV_CMD_IMAGE);
    EXPECT_EQ(floats_of(image.destination), flipped);
    EXPECT_EQ(floats_of(image.source), (Floats{0, 0, 64, 32}));
    const auto& border = at<OvDrawBorderBuffer>(4, OV_CMD_BORDER);
    EXPECT_EQ(floats_of(border.box), upright);
    EXPECT_THAT((std::array{border.left.width, border.top.width, border.right.width, border.bottom.width}),
                testing::ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(floats_of(at<OvDrawTextBuffer>(5, OV_CMD_TEXT).box), upright);
    const auto& slot = at<OvPushSlotCmd>(6, OV_CMD_PUSH_SLOT);
    EXPECT_EQ(floats_of(slot.rect), upright);
    EXPECT_EQ(slot.attachment_id, 12u);
}

TEST_F(Records, MatricesAreRelativeToTheOpenFrame) {
    const Matrix2D doubled{2, 0, 0, 2, 100, 50};
    // The same page matrix is drawn at three depths, so differences between the three records come
    // from the open frame alone.
    const auto mark = [&] { draw.draw_rect(0, 1, {2, 0, 0, 2, 140, 110}, kBox, kColor, {}); };
    draw.push_clip(0, 1, doubled, {5, 10, 70, 80});
    mark();
    draw.push_layer(0, 1, Matrix2D::scaling(0, 0), {});
    mark();
    draw.pop_layer(0);
    draw.pop_clip(0);
    draw.pop_group(0);  // Has no push.
    mark();
    // Clip, mark, layer, mark, two pops and the last mark make seven; the pop without a push adds
    // no command.
    ASSERT_EQ(draw.commands().size(), 7u);

    const auto& clip = at<OvPushClipBuffer>(0, OV_CMD_PUSH_CLIP);
    // The frame's origin moves to the clip's corner: 100 + 2 * 5 = 110 and 50 + 2 * 10 = 70. This
    // matrix is kept unflipped, and the clip's own rectangle then starts at 0, 0.
    EXPECT_EQ(floats_of(clip.page_matrix), (Floats{2, 0, 0, 2, 110, 70}));
    EXPECT_EQ(floats_of(clip.inverse_page_matrix), (Floats{0.5, 0, 0, 0.5, -55, -35}));
    EXPECT_EQ(floats_of(clip.rect), (Floats{0, 0, 70, 80}));
    // Relative to the clip, the scale 2 cancels to 1 and the offsets are (140 - 110) / 2 = 15 and
    // (110 - 70) / 2 = 20, with the latter negated by the flip.
    EXPECT_EQ(floats_of(at<OvDrawRectBuffer>(1, OV_CMD_RECT).matrix), (Floats{1, 0, 0, 1, 15, -20}));
    // A frame scaled to zero has no inverse, so the record gets six zeros and not infinities or
    // NaN.
    EXPECT_EQ(floats_of(at<OvDrawRectBuffer>(3, OV_CMD_RECT).matrix), Floats(6, 0)) << "in a singular frame";
    // After the pops the matrix is the page's again, flipped, which also shows that the surplus
    // pop did not disturb the stack.
    EXPECT_EQ(floats_of(at<OvDrawRectBuffer>(6, OV_CMD_RECT).matrix), (Floats{2, 0, 0, 2, 140, -110}));
}

TEST_F(Records, CallsThatDrawNothingAreDropped) {
    const WebColor clear = web_color_zero;
    draw.draw_rect(0, 1, {}, {0, 0, 0, 5}, kColor, {});
    draw.draw_rect(0, 1, {}, kBox, clear, {});
    draw.draw_border(0, 1, {}, {}, kBox);
    // Width and style would be visible here, so the clear colour alone is the reason to drop the
    // border.
    const BorderEdgePaint unseen{1, BorderStyle::Solid, clear};
    draw.draw_border(0, 1, {}, {unseen, unseen, unseen, unseen}, kBox);
    draw.draw_line(0, 1, {}, {.style = BorderStyle::Hidden});
    draw.draw_line(0, 1, {}, {.color = clear});
    draw.draw_box_shadow(0, 1, {}, {.box = {0, 0, 5, 0}});
    draw.draw_image(0, 1, {}, {.destination = kBox});
    EXPECT_TRUE(draw.commands().empty());
    // An empty frame has the hash that an empty text has in the next test, so dropped calls leave
    // no trace in it.
    EXPECT_EQ(draw.frame_hash(), 5381u);
}

TEST_F(Records, TextIsCopiedAndHashedAsSignedBytes) {
    // Each step is hash * 33 xor byte, from 5381. The byte is sign-extended: C3 counts as -61 and
    // A9 as -87, which gives 5859471, where unsigned bytes would give 5857935. The last case ends
    // at its embedded null, so it has the hash of "abc".
    const std::pair<std::string, uint32_t> cases[] = {
        {"", 5381}, {"abc", 193409669}, {"\xC3\xA9", 5859471}, {std::string("abc\0def", 7), 193409669}};
    for (const auto& [text, hash] : cases) {
        draw.start_frame(nullptr);
        // A blur makes this a shadow record; the next call has none and makes a plain text record.
        // The string passed is a temporary that is gone when the records are read, so they must
        // hold a copy.
        draw.draw_text(0, 1, {}, std::string(text), {.font = 1, .shadow_blur = 2.5f});
        draw.draw_text(0, 1, {}, std::string(text), {.font = 1});
        EXPECT_EQ(at<OvDrawTextShadowBuffer>(0, OV_CMD_TEXT_SHADOW).blur, 2.5f);
        const auto& record = at<OvDrawTextBuffer>(1, OV_CMD_TEXT);
        EXPECT_STREQ(record.text, text.c_str());
        EXPECT_EQ(record.text_length, std::strlen(text.c_str()));
        EXPECT_EQ(record.text_hash, hash) << text;
    }
}

TEST_F(Records, TheFrameHashSeesWholePixels) {
    const auto rect_at = [&](float x) {
        return hash_of_frame([&] { draw.draw_rect(0, 1, Matrix2D::translation(x, 0), kBox, kColor, {}); });
    };
    // Both positions truncate to 10, so a move within a pixel leaves the hash alone, while 11
    // changes it.
    EXPECT_EQ(rect_at(10.2f), rect_at(10.6f));
    EXPECT_NE(rect_at(10.6f), rect_at(11));
    EXPECT_EQ(rect_at(NAN), rect_at(NAN));
    // A length too large for an integer must not be mistaken for zero.
    EXPECT_NE(rect_at(1e30f), rect_at(0));

    const auto canvas = [&](uint32_t texture, float x, float width) {
        return hash_of_frame([&] {
            draw.draw_render_target(texture, Matrix2D::translation(x, 0), {0, 0, width, 9}, {8, 8});
        });
    };
    // Each frame differs from the first in one value: texture, position or width. Equal hashes
    // would merge in the set and make it smaller than four.
    const std::set hashes{canvas(1, 0, 9), canvas(2, 0, 9), canvas(1, 5, 9), canvas(1, 0, 20)};
    EXPECT_EQ(hashes.size(), 4u);
}

// A length goes into the hash as its whole part, truncated toward zero; one that no 32-bit integer holds, and
// a value that is no number, all count as the same one.
TEST(FrameHash, TakesTheWholePartOfALength) {
    // This is also the bit pattern of -2^31 itself, so that length has the same expected value
    // whether it counts as in range or not.
    constexpr uint32_t kOutOfRange = 0x80000000u;
    // 2147483520 is the largest float below 2^31, since floats there are 128 apart; it must still
    // be converted exactly.
    const std::pair<float, uint32_t> cases[] = {
        {0, 0},
        {-0.0f, 0},
        {0.99f, 0},
        {-0.99f, 0},
        {10.6f, 10},
        {-10.6f, static_cast<uint32_t>(-10)},
        {2147483520.0f, 2147483520u},
        {-2147483520.0f, static_cast<uint32_t>(-2147483520)},
        {0x1p31f, kOutOfRange},
        {-0x1p31f, kOutOfRange},
        {1e30f, kOutOfRange},
        {-1e30f, kOutOfRange},
        {INFINITY, kOutOfRange},
        {-INFINITY, kOutOfRange},
        {NAN, kOutOfRange},
    };
    for (const auto& [length, whole] : cases) {
        EXPECT_EQ(unityPlugin::hash_of(length), unityPlugin::fold_hash(unityPlugin::kHashSeed, whole))
            << length;
    }
    // Truncation takes -2.5 to -2, where rounding down would give -3.
    EXPECT_EQ(unityPlugin::hash_of(1.5f, -2.5f), unityPlugin::hash_of(1, -2));
}

// A record that is used again takes the new frame's values into the hash, and one that repeats keeps it.
TEST_F(Records, ARecordUsedAgainHashesWhatChangedInIt) {
    const BorderEdgePaint edge{1, BorderStyle::Solid, kColor};
    const BorderPaint borders{edge, edge, edge, edge};
    // Each entry draws one kind of record, and the step from 0 to 1 changes a single value in it,
    // such as an alpha from 4 to 5 or a box width from 5 to 6.
    const std::function<void(int)> kinds[] = {
        [&](int step) {
            draw.push_group(0, 1, Matrix2D::translation(float(step), 0), {9, 9});
            draw.pop_group(0);
        },
        [&](int step) { draw.draw_rect(0, 1, {}, kBox, WebColor(1, 2, 3, uint8_t(4 + step)), {}); },
        [&](int step) { draw.draw_rect(0, 1, {}, kBox, kColor, {float(step)}); },
        [&](int step) {
            draw.draw_border(0, 1, {}, borders, {0, 0, float(5 + step), 5});
        },
        [&](int step) {
            BorderPaint wider = borders;
            wider.top.width = int16_t(1 + step);
            draw.draw_border(0, 1, {}, wider, kBox);
        },
        [&](int step) { draw.draw_text(0, 1, {}, step ? "b" : "a", {.font = 1, .box = kBox}); },
        [&](int step) {
            draw.draw_text(0, 1, {}, "a", {.font = 1, .box = kBox, .color = WebColor(step, 0, 0)});
        },
    };
    // The order of the four frames matters: first, the same again, one changed, then the first
    // again. The last shows that nothing of the changed frame stays behind in the hash.
    for (size_t kind = 0; kind < std::size(kinds); ++kind) {
        const uint32_t first = hash_of_frame([&] { kinds[kind](0); });
        EXPECT_EQ(hash_of_frame([&] { kinds[kind](0); }), first) << kind;
        EXPECT_NE(hash_of_frame([&] { kinds[kind](1); }), first) << kind;
        EXPECT_EQ(hash_of_frame([&] { kinds[kind](0); }), first) << kind;
    }
}

// The records inside a group are placed in its frame, also when the group repeats the last frame's matrix.
TEST_F(Records, RecordsInARepeatedGroupStayInItsFrame) {
    // The second round pushes the same matrix again; the rectangle after it must still be placed
    // by the group and not by the page.
    for (int frame = 0; frame < 2; ++frame) {
        draw.start_frame(nullptr);
        draw.push_group(0, 1, Matrix2D::translation(5, 4) * Matrix2D::scaling(2, 2), {9, 9});
        draw.draw_rect(0, 2, Matrix2D::translation(7, 6), kBox, kColor, {});
        draw.pop_group(0);
        draw.draw_rect(0, 3, Matrix2D::translation(7, 6), kBox, kColor, {});
        EXPECT_EQ(floats_of(at<OvPushGroupBuffer>(0, OV_CMD_PUSH_GROUP).inverse_page_matrix),
                  (Floats{0.5f, 0, 0, 0.5f, -2.5f, -2}))
            << frame;
        // The group doubles and moves by 5, 4, so the rectangle at 7, 6 lies at (7 - 5) / 2 = 1
        // and (6 - 4) / 2 = 1 in it, the latter negated by the flip.
        EXPECT_EQ(floats_of(at<OvDrawRectBuffer>(1, OV_CMD_RECT).matrix), (Floats{0.5f, 0, 0, 0.5f, 1, -1}))
            << frame;
        EXPECT_EQ(floats_of(at<OvDrawRectBuffer>(3, OV_CMD_RECT).matrix), (Floats{1, 0, 0, 1, 7, -6}))
            << frame;
    }
}

}  // namespace
}  // namespace orvane::test
