// Source maps: a JSON map when the input starts with '{', otherwise a script buffer and the line map of its
// trailer.
#include "core/script/ScriptBuffer.h"
#include "core/script/source_maps/SourceMap.h"

namespace {

void look_up(const orvane::script::SourceMap& map) {
    for (const int32_t line : {0, 1, 2, 3, 17, 1000, INT32_MAX, INT32_MIN}) {
        for (const int32_t column : {0, 1, 5, INT32_MAX, INT32_MIN}) map.lookup(line, column);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvane::script;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.starts_with('{')) {
        look_up(SourceMap::parse_json(bytes));
        return 0;
    }
    const std::optional<ScriptBuffer> buffer = ScriptBuffer::unwrap(bytes);
    if (!buffer) return 0;
    const std::span<const uint8_t> record = buffer->source_map_record();
    if (const auto map =
            SourceMap::parse_line_map({reinterpret_cast<const char*>(record.data()), record.size()})) {
        look_up(*map);
    }
    return 0;
}
