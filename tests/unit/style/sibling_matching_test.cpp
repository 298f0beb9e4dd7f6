// What matching a chain of sibling combinators costs over one long row.
#include <gmock/gmock.h>

#include <string>

#include "core/html/style/selector_query.h"
#include "support/RecordingHost.h"

namespace orvane::test {
namespace {

constexpr int kRow = 300;

class SiblingMatching : public testing::Test {
protected:
    // One row of i elements, none of which has a class, in #row.
    void show(const std::string& rules) {
        std::string row;
        for (int i = 0; i < kRow; ++i) row += "<i></i>";
        if (window_) window_->destroy();
        window_ = &host.create_window();
        window_->load_html("<html><head><style>" + rules + "</style></head><body><div id=row>" + row +
                           "</div></body></html>");
        host.run_frames(3);
    }

    // The matching steps that the script takes, which must give `expected`.
    uint64_t steps(const std::string& code, const std::string& expected) {
        const uint64_t before = selector_match_steps();
        EXPECT_EQ(window_->eval(code), expected) << code;
        return selector_match_steps() - before;
    }

    void TearDown() override { EXPECT_THAT(host.take_problems(), testing::IsEmpty()); }

    RecordingHost host;
    TestWindow* window_ = nullptr;
};

// The measure is a rule that each element of the row tries and fails at once. A place among siblings tells
// the elements apart, as a sibling combinator does, so that each is matched for itself.
TEST_F(SiblingMatching, AChainThatNeverMatchesCostsASmallMultipleOfAPlainRule) {
    constexpr const char* kRestyle =
        "const row = document.getElementById('row'); row.className = 'x'; "
        "getComputedStyle(row.childNodes[0]).getPropertyValue('order')";
    for (const char* chain :
         {".a ~ i ~ i ~ i", ".a ~ i ~ i", "i ~ .a ~ i", ".a + i ~ i ~ i", "u .a ~ i ~ i"}) {
        show("i:nth-child(1000) { order: 1 }");
        const uint64_t plain = steps(kRestyle, "");
        const uint64_t plain_query = steps("document.querySelectorAll('i.b').length", "0");
        ASSERT_GE(plain, kRow);

        show(std::string("i:nth-child(1000) { order: 1 } ") + chain + " { order: 2 }");
        EXPECT_LE(steps(kRestyle, ""), 8 * plain) << chain;
        EXPECT_LE(steps(std::string("document.querySelectorAll('") + chain + "').length", "0"),
                  8 * plain_query)
            << chain;
    }
}

}  // namespace
}  // namespace orvane::test
