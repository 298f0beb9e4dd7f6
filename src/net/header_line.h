// One line of an HTTP head.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane::net {

struct HeaderLine {
    std::string_view name;
    std::string_view value;

    // The value starts behind the first colon and its blanks, and ends with the line. Nothing without a
    // colon.
    static std::optional<HeaderLine> parse(std::string_view line) {
        const size_t colon = line.find(':');
        if (colon == line.npos) return std::nullopt;
        std::string_view value = line.substr(colon + 1);
        while (value.starts_with(' ') || value.starts_with('\t')) value.remove_prefix(1);
        return HeaderLine{line.substr(0, colon), value.substr(0, value.find_first_of("\r\n"))};
    }

    std::string text() const { return std::string(name).append(": ").append(value); }
};

}  // namespace orvane::net
