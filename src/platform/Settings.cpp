/*
 * Splits the text of a settings file into lines in a single pass and keeps the pairs in a map,
 * which get() searches by full key.
 */
#include "platform/Settings.h"

#include <algorithm>

#include "platform/files.h"

namespace orvane {
namespace {

std::string_view without_blanks(std::string_view text) {
    // With '\r' here, lines that end in CRLF lose it too.
    constexpr std::string_view kBlanks = " \t\r";
    text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
    // For blank text the search gives npos, and npos + 1 wraps to 0: an empty view.
    return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

}  // namespace

Settings Settings::load(std::string_view path) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    const std::string text = read_file(path).value_or("");

    Settings settings;
    std::string section;
    for (size_t start = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = without_blanks(std::string_view(text).substr(start, end - start));
        start = end + 1;

        if (line.starts_with(';') || line.starts_with('#')) continue;
        if (line.starts_with('[') && line.ends_with(']')) {
            // After "[net]", "port = 80" is stored as "net/port"; keys ahead of any section have
            // no prefix.
            section = std::string(line.substr(1, line.size() - 2)) + '/';
        } else if (const size_t equals = line.find('='); equals != line.npos) {
            const std::string key = section + std::string(without_blanks(line.substr(0, equals)));
            // A repeated key keeps its last value.
            settings.values_[key] = without_blanks(line.substr(equals + 1));
        }
    }
    return settings;
}

// The view points into the map and must not outlive it.
std::string_view Settings::get(std::string_view key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? std::string_view() : found->second;
}

}  // namespace orvane
