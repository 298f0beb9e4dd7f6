#include "core/script/source_maps/stack_rewriting.h"

#include "common/public/number_util.h"
#include "common/public/string_util.h"
#include "core/helper/data/DataStreamMgr.h"
#include "core/helper/services/Container.h"
#include "core/script/ScriptState.h"
#include "core/script/source_maps/SourceMap.h"
#include "quickjs_ext.h"

namespace orvane::script {
namespace {

// One line of a stack: "<prefix>(<file>:<line>)<rest>".
struct StackFrameText {
    std::string_view prefix;
    std::string_view file;
    int line;
    std::string_view rest;
};

// The last `c` with at least one character between it and `limit`.
size_t rfind_with_gap(std::string_view text, char c, size_t limit) {
    return limit == text.npos || limit < 2 ? text.npos : text.rfind(c, limit - 2);
}

std::optional<StackFrameText> split_frame(std::string_view text) {
    const size_t close = text.rfind(')');
    const size_t colon = rfind_with_gap(text, ':', close);
    const size_t open = rfind_with_gap(text, '(', colon);
    if (open == text.npos || open == 0) return std::nullopt;
    return StackFrameText{text.substr(0, open), text.substr(open + 1, colon - open - 1),
                          parse_int(text.substr(colon + 1)), text.substr(close + 1)};
}

std::string query_parameter(std::string_view query, std::string_view name) {
    std::string value;
    for (const std::string& piece : split_string(query, "&", true)) {
        const std::vector<std::string> parts = split_string(piece, "=", true);
        if (parts.size() == 2 && parts[0] == name) value = parts[1];
    }
    return value;
}

// A file without a map is asked for again each time it appears.
const SourceMap* find_or_load_map(ScriptState* state, const std::string& file) {
    Container* container = Container::get();
    if (!state || !state->host() || !container) return nullptr;
    if (!state->use_source_map && !container->use_source_map) return nullptr;
    if (!state->source_maps.contains(file)) {
        const ObjectPtr<DataStream> json =
            container->data_stream_mgr().loadSync(state->host()->get_window_id(), Uri(file + ".map"));
        if (!json) return nullptr;
        state->source_maps.emplace(file, SourceMap::parse_json(json->view()));
    }
    return &state->source_maps.at(file);
}

std::string rewrite_frame(ScriptState* state, const StackFrameText& frame) {
    const size_t mark = frame.file.find('?');
    const bool has_query = mark != frame.file.npos && mark > 0;
    const std::string query(has_query ? frame.file.substr(mark + 1) : "");
    std::string shown(frame.file.substr(0, mark));
    int64_t line = frame.line;

    if (const SourceMap* map = find_or_load_map(state, has_query ? shown : std::string(frame.file))) {
        const SourceMap::Position position = map->lookup(frame.line, 1);
        line = position.line;
        if (!position.file.empty()) shown = position.file;
    }

    // Inline scripts and handlers carry their place in the page in their file name's query.
    const int page_line = parse_int(query_parameter(query, "line"));
    if (query_parameter(query, "tag") == "script") line += int64_t{page_line} - 1;
    if (line == 0) line = page_line;

    std::string result(frame.prefix);
    result.append("(" + shown + ":" + std::to_string(line) + ")").append(frame.rest);
    return has_query ? result + " qs:" + query : result;
}

char* rewrite_stack(JSRuntime* runtime, const char* text) {
    if (!runtime) {
        ovFree(const_cast<char*>(text), OV_SITE);
        return nullptr;
    }
    auto* state = static_cast<ScriptState*>(JS_GetRuntimeOpaque(runtime));
    std::vector<std::string> lines = split_string(text, "\n", true);
    for (std::string& line : lines) {
        if (const auto frame = split_frame(line)) line = rewrite_frame(state, *frame);
    }
    return ovStrdup(join_string(lines, "\n").c_str());
}

}  // namespace

void install_stack_rewriter() {
    JS_SetBacktraceHook(rewrite_stack);
}

}  // namespace orvane::script
