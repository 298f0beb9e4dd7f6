// Maps the lines of one generated script file back to the sources it was made from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvane::script {

class SourceMap {
public:
    struct Position {
        int32_t line = 0;
        int32_t column = 0;
        std::string_view file;  // Points into the map; empty when it names none.
    };

    // A standard JSON source map. Whatever cannot be read is left out.
    static SourceMap parse_json(std::string_view text);
    // The record of a "pext" trailer; nothing when it fails verification.
    static std::optional<SourceMap> parse_line_map(std::string_view record);

    // Line and column count from 1.
    Position lookup(int32_t line, int32_t column) const;

private:
    enum class Kind { Mappings, LineMap };

    struct Mapping {
        int32_t generated_line = 0;
        int32_t generated_column = 0;
        int32_t source_index = 0;
        int32_t source_line = 1;
        int32_t source_column = 0;
    };

    explicit SourceMap(Kind kind) : kind_(kind) {}
    void decode_mappings(std::string_view text);

    Kind kind_;
    std::vector<std::string> sources_;
    std::vector<Mapping> mappings_;
    std::unordered_map<uint32_t, uint32_t> source_lines_;  // By generated line.
};

}  // namespace orvane::script
