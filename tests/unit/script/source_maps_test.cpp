/*
 * Checks the ways a line in running code is traced back to its source: a JSON source map, a binary
 * record appended to a compiled container, and a line number in the script's address. The first is
 * tested by direct lookup, the other two through the stack text of an Error.
 */
#include "core/script/source_maps/SourceMap.h"
#include "schemas/line_map_generated.h"
#include "unit/script/ScriptTest.h"

namespace orvane {

using SourceMaps = ScriptTest;

TEST_F(SourceMaps, JsonIsReadByItsStructure) {
    const std::tuple<const char*, int, const char*> cases[] = {
        {R"({"sources":["a.ts","b.ts"],"mappings":"AAAA;;ACgBA,CAAD"})", 3, "b.ts:17"},
        {R"({"sources":["a.ts"],"mappings":"AAAA;AACA"})", 3, ":3"},
        {R"({"sources":["a.ts"],"mappings":"AAEA;A","x_note":"AASA","names":["mappings","AASA"]})", 2,
         "a.ts:3"},
        {R"({"sources":["a.ts"],"mappings":",AA,!,AGAA"})", 1, ":1"},
        {R"({"sources":["a\)", 5, ":0"},
    };
    for (const auto& [json, line, expected] : cases) {
        const auto map = script::SourceMap::parse_json(json);
        const auto position = map.lookup(line, 1);
        EXPECT_EQ(std::string(position.file) + ":" + std::to_string(position.line), expected) << json;
    }
}

TEST_F(SourceMaps, ATrailerMapsTheLinesOfItsContainer) {
    flatbuffers::FlatBufferBuilder builder;
    const std::vector<fbsgen::LinePair> lines{{40, 2}};
    const auto table = fbsgen::CreateLineTableDirect(builder, &lines);
    builder.Finish(fbsgen::CreateSourceLineMap(builder, table, fbsgen::CreateLineMapInfoDirect(builder, "a")),
                   "pext");
    const std::string record(reinterpret_cast<char*>(builder.GetBufferPointer()), builder.GetSize());
    // The length is written as one byte and three zeros, so the record must stay below 256 bytes.
    // The 7 is needed because the literal contains null characters.
    const std::string footer = static_cast<char>(record.size()) + std::string("\0\0\0pext", 7);

    window->state.use_source_map = true;
    window->state.eval(compiled("function f() {\nreturn new Error().stack }") + record + footer, "a.js");
    EXPECT_THAT(outcome("f()"), HasSubstr("at f (a.js:40)"));
}

TEST_F(SourceMaps, InlineScriptsCountFromTheirLineInThePage) {
    EXPECT_EQ(eval("\n\nnew Error().stack", "file:///index.html?line=12&tag=script").toString(),
              "    at <eval> (file:///index.html:14) qs:line=12&tag=script");
}

}  // namespace orvane
