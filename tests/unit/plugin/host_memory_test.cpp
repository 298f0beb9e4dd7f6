// Memory that the engine asks of the host, which the host has promised not to refuse.
#include <gmock/gmock.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "support/RecordingHost.h"

namespace orvane::test {
namespace {

constexpr char kRefusedBlockPage[] = R"(<html><body>
    <div style="width:40px; height:30px; background-color:red; border:1px solid blue">A label</div>
    <div style="width:20px; height:20px; background-color:lime">Another label</div></body></html>)";

struct Refusal {
    inline static int blocks_left;
    inline static std::vector<uint32_t> sizes;
    inline static void* (*recording_alloc)(uint32_t);
};

// Shows the page through a host that gives `blocks` blocks and refuses the next; a negative count refuses
// none. The sizes asked for gather in Refusal::sizes, and the log goes to the standard error unless the host
// takes no log.
void show_with_host_memory(int blocks, bool takes_log = true) {
    Refusal::blocks_left = blocks;
    Refusal::sizes.clear();
    RecordingHost host([takes_log](OvHostCallbacks& table) {
        Refusal::recording_alloc = table.host_alloc;
        table.host_alloc = [](uint32_t size) -> void* {
            Refusal::sizes.push_back(size);
            return Refusal::blocks_left-- == 0 ? nullptr : Refusal::recording_alloc(size);
        };
        table.log_message = [](int32_t, int32_t, const char* text) { std::fprintf(stderr, "%s\n", text); };
        if (!takes_log) table.log_message = nullptr;
    });
    host.show(kRefusedBlockPage);
    host.run_frames(2);
}

TEST(HostMemory, ARefusedBlockEndsTheProcessWithALineThatNamesItsSize) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    show_with_host_memory(-1);
    const std::vector<uint32_t> sizes = Refusal::sizes;
    ASSERT_GE(sizes.size(), 3u) << "the window's record, and blocks of draw records";

    // The window's own record, the first block of draw records, and the last block that the page needs;
    // without a log from the host the line goes to the standard error all the same.
    const std::pair<size_t, bool> cases[] = {{0, true}, {1, true}, {sizes.size() - 1, true}, {1, false}};
    for (const auto& [refused, takes_log] : cases) {
        EXPECT_DEATH(show_with_host_memory(static_cast<int>(refused), takes_log),
                     "Out of memory: the host gave no block of " + std::to_string(sizes[refused]) + " bytes")
            << refused << (takes_log ? "" : " without a log");
    }
}

}  // namespace
}  // namespace orvane::test
