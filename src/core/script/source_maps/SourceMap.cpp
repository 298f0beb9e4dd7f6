#include "core/script/source_maps/SourceMap.h"

#include <algorithm>
#include <array>

#include "schemas/line_map_generated.h"

namespace orvane::script {
namespace {

// Reads the literal whose opening quote is at `at`, and leaves `at` on its closing quote.
std::string read_json_literal(std::string_view text, size_t& at) {
    std::string literal;
    for (++at; at < text.size() && text[at] != '"'; ++at) {
        if (text[at] == '\\' && ++at == text.size()) break;
        literal += text[at];
    }
    return literal;
}

// Calls visit(key, value) for each string that is a top-level member's value, or an element of that value.
template <class Visitor>
void for_each_top_level_string(std::string_view text, Visitor visit) {
    std::string key;
    int depth = 0;
    bool expects_key = true;
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '{' || c == '[') ++depth;
        if (c == '}' || c == ']') --depth;
        if (depth == 1 && (c == ',' || c == ':')) expects_key = c == ',';
        if (c != '"') continue;
        std::string literal = read_json_literal(text, at);
        if (depth == 1 && expects_key) {
            key = std::move(literal);
        } else if (depth == 1 || depth == 2) {
            visit(key, std::move(literal));
        }
    }
}

struct VlqSegment {
    std::array<int32_t, 4> values{};  // The fifth, a name index, is of no use for lines.
    size_t count = 0;
};

VlqSegment decode_vlq(std::string_view text) {
    constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    constexpr uint32_t kContinues = 32;
    VlqSegment segment;
    uint32_t bits = 0;
    uint32_t shift = 0;
    for (const char c : text) {
        const size_t digit = kDigits.find(c);
        if (digit == kDigits.npos || segment.count == segment.values.size()) break;
        bits += static_cast<uint32_t>(digit % kContinues) << (shift % 32);
        shift += 5;
        if (digit & kContinues) continue;
        const auto magnitude = static_cast<int32_t>(bits >> 1);
        segment.values[segment.count++] = (bits & 1) ? -magnitude : magnitude;
        bits = shift = 0;
    }
    return segment;
}

void add_wrapping(int32_t& total, int32_t delta) {
    total = static_cast<int32_t>(int64_t{total} + delta);
}

}  // namespace

SourceMap SourceMap::parse_json(std::string_view text) {
    SourceMap map(Kind::Mappings);
    std::string mappings;
    for_each_top_level_string(text, [&](std::string_view key, std::string value) {
        if (key == "sources")
            map.sources_.push_back(std::move(value));
        else if (key == "mappings")
            mappings = std::move(value);
    });
    map.decode_mappings(mappings);
    return map;
}

void SourceMap::decode_mappings(std::string_view text) {
    Mapping current;
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find_first_of(",;", start), text.size());
        const VlqSegment segment = decode_vlq(text.substr(start, end - start));
        if (segment.count == 1 || segment.count == 4) {
            add_wrapping(current.generated_column, segment.values[0]);
            add_wrapping(current.source_index, segment.values[1]);
            add_wrapping(current.source_line, segment.values[2]);
            add_wrapping(current.source_column, segment.values[3]);
            mappings_.push_back(current);
        }
        if (text.substr(end, 1) == ";") {
            ++current.generated_line;
            current.generated_column = 0;
        }
        start = end + 1;
    }
}

std::optional<SourceMap> SourceMap::parse_line_map(std::string_view record) {
    if (record.size() >= FLATBUFFERS_MAX_BUFFER_SIZE) return std::nullopt;
    // The record follows bytecode of any length; a copy is aligned.
    const std::vector<uint8_t> bytes(record.begin(), record.end());
    flatbuffers::Verifier verifier(bytes.data(), bytes.size());
    if (!verifier.VerifyBuffer<fbsgen::SourceLineMap>(nullptr)) return std::nullopt;

    SourceMap map(Kind::LineMap);
    const fbsgen::SourceLineMap* root = fbsgen::GetSourceLineMap(bytes.data());
    if (root->info() && root->lines() && root->lines()->entries()) {
        for (const fbsgen::LinePair* pair : *root->lines()->entries()) {
            map.source_lines_[pair->generated_line()] = pair->source_line();
        }
    }
    return map;
}

SourceMap::Position SourceMap::lookup(int32_t line, int32_t column) const {
    if (kind_ == Kind::LineMap) {
        const auto found = source_lines_.find(line);
        return {found == source_lines_.end() ? line : static_cast<int32_t>(found->second), column};
    }
    if (mappings_.empty()) return {};

    using Key = std::pair<int64_t, int64_t>;
    const auto found =
        std::ranges::lower_bound(mappings_, Key(int64_t{line} - 1, int64_t{column} - 1), {},
                                 [](const Mapping& m) { return Key(m.generated_line, m.generated_column); });
    if (found == mappings_.end()) return {line, column};
    const bool has_file = static_cast<size_t>(found->source_index) < sources_.size();
    return {found->source_line, found->source_column,
            has_file ? sources_[found->source_index] : std::string_view()};
}

}  // namespace orvane::script
