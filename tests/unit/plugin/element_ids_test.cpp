// What a host may key on in a record's element_id. Elements and text nodes carry their object serial, unique
// among living nodes; the lines of a text field carry (the field's small draw id << 16) | batch, which a node
// made once the serials have passed 65,536 may carry as its serial too. The two are told apart by the record:
// text, text-shadow and line records whose tail names a text field are lines.
#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "support/RecordingHost.h"

namespace orvane::test {
namespace {

uint32_t id_of_record(const host::Command& command) {
    return std::visit(
        [](const auto& record) -> uint32_t {
            if constexpr (requires { record.element_id; }) return record.element_id;
            return 0;
        },
        command.record);
}

uint64_t kind_of_record(const host::Command& command) {
    return std::visit(
        [](const auto& record) -> uint64_t {
            if constexpr (requires { record.element; }) return record.element.kind_mask;
            return 0;
        },
        command.record);
}

bool is_field_line(const host::Command& command) {
    const bool draws_text =
        command.type == OV_CMD_TEXT || command.type == OV_CMD_TEXT_SHADOW || command.type == OV_CMD_LINE;
    return draws_text && (kind_of_record(command) & OV_KIND_TEXT_FIELD);
}

// Two letter-spaced fields of many words, so that each word and each space is a batch of its own and every
// low byte is used. Two, so that one of them has a draw id above 0, whose lines a node's serial can reach.
constexpr const char* kFieldsAndDots = R"(<body>
<style>
  text { letter-spacing: 1px; font-size: 2px; width: 780px; flex-shrink: 0; text-decoration: underline; }
  #rows { flex-direction: row; flex-wrap: wrap; width: 780px; }
  .dot { width: 1px; height: 1px; flex-shrink: 0; background-color: red; }
</style>
<text id="first">%</text>
<text id="second">%</text>
<div id="rows"></div>
<script>
  var made = 0;
  function add_dots(count) {
    const rows = document.getElementById("rows");
    for (let i = 0; i < count; ++i) {
      const dot = document.createElement("div");
      dot.className = "dot";
      dot.id = "dot" + made++;
      rows.appendChild(dot);
    }
  }
  function use_serials(count) {
    for (let i = 0; i < count; ++i) document.createElement("div");
  }
</script>
</body>)";

TEST(ElementIds, OnlyATextFieldsLinesShareTheSerialOfAnotherNode) {
    RecordingHost host;
    std::string page = kFieldsAndDots;
    std::string words;
    for (int word = 0; word < 200; ++word) words += "x ";
    for (size_t at; (at = page.find('%')) != std::string::npos;) page.replace(at, 1, words);
    TestWindow& window = host.show(page);

    // The lines of the field whose draw id is the larger: (id << 16) | batch.
    uint32_t draw_id = 0;
    for (const host::Command& command : window.frame) {
        if (command.type == OV_CMD_TEXT && is_field_line(command))
            draw_id = std::max(draw_id, id_of_record(command) >> 16);
    }
    ASSERT_GT(draw_id, 0u);
    const uint32_t first_line_id = draw_id << 16;

    // Make nodes until one has a serial among those lines' ids.
    uint32_t newest = 0;
    for (int step = 0; step < 400 && newest < first_line_id + 0x80; ++step) {
        if (newest + 0x40 < first_line_id)
            window.eval("use_serials(" + std::to_string((first_line_id - newest) / 8) + ")");
        window.eval("add_dots(4)");
        host.run_frames();
        for (const host::Command& command : window.frame) {
            if (command.type == OV_CMD_RECT && command.element_id.starts_with("dot"))
                newest = std::max(newest, id_of_record(command));
        }
    }
    ASSERT_GE(newest, first_line_id + 0x80) << "the serials never reached the lines' ids";

    // By id and space: the nodes that the records name.
    using Node = std::tuple<uint64_t, std::string, std::string>;
    std::map<std::pair<uint32_t, bool>, std::set<Node>> nodes;
    std::map<uint32_t, std::set<bool>> spaces;
    for (const host::Command& command : window.frame) {
        if (std::holds_alternative<OvPopBuffer>(command.record)) continue;
        const uint32_t id = id_of_record(command);
        nodes[{id, is_field_line(command)}].insert(
            {kind_of_record(command), command.element_id, command.element_class});
        spaces[id].insert(is_field_line(command));
    }
    // Within a space, an id names one node: the two fields' lines never meet, nor do the serials of two
    // nodes.
    for (const auto& [key, named] : nodes) EXPECT_EQ(named.size(), 1u) << "id " << key.first;
    int shared = 0;
    for (const auto& [id, found] : spaces) shared += found.size() == 2;
    EXPECT_GT(shared, 0) << "no line of a field carried the serial of a dot";
}

}  // namespace
}  // namespace orvane::test
