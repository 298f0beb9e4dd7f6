/*
 * Runs regular expressions over byte strings with QuickJS's engine. The constructor compiles a
 * pattern to bytecode; regex_match() searches from the start of the text, whatever lastIndex held,
 * and leaves the end of the match there. regex_replace() relies on that offset to step through the
 * text.
 */
#include "common/public/Regex.h"

#include <climits>
#include <cstring>

#include "common/public/quickjs_text.h"

namespace orvane {
namespace {

// Flags go to lre_compile unconverted, so the values must agree.
static_assert(Regex::kGlobal == LRE_FLAG_GLOBAL && Regex::kIgnoreCase == LRE_FLAG_IGNORECASE &&
              Regex::kMultiline == LRE_FLAG_MULTILINE && Regex::kDotAll == LRE_FLAG_DOTALL &&
              Regex::kSticky == LRE_FLAG_STICKY);

// `bounds` holds the start and the end of each capture.
RegexMatch collect_match(const uint8_t* bytecode, const uint8_t* text, const std::vector<uint8_t*>& bounds) {
    RegexMatch match;
    match.prefix.assign(text, static_cast<const uint8_t*>(bounds[0]));
    const char* name = lre_get_groupnames(bytecode);
    for (size_t i = 0; i < bounds.size(); i += 2) {
        std::string& capture = match.captures.emplace_back();
        // A group that took no part has null bounds and stays an empty string, which keeps the
        // indexes aligned.
        if (bounds[i] && bounds[i + 1]) capture.assign(bounds[i], bounds[i + 1]);
        // Names lie end to end, one per group from 1 and empty if unnamed: (a)(?<y>b) gives y the
        // index 2.
        if (!name || i == 0) continue;
        if (*name) match.named.try_emplace(name, static_cast<int>(i / 2));
        name += std::strlen(name) + 1;
    }
    return match;
}

}  // namespace

Regex::Regex(std::string_view pattern, int flags, bool dot_all) {
    const std::string terminated(pattern);
    char error[1024] = "";
    int length = 0;
    uint8_t* bytecode = lre_compile(&length, error, sizeof(error), terminated.c_str(), terminated.size(),
                                    flags | (dot_all ? kDotAll : 0), nullptr);
    if (!bytecode) {
        error_ = error;
        return;
    }
    bytecode_.assign(bytecode, bytecode + length);
    // A size of 0 frees the engine's buffer, copied just above.
    lre_realloc(nullptr, bytecode, 0);
}

bool regex_match(Regex& regex, std::string_view text, RegexMatch& result) {
    if (!regex.valid() || text.size() > INT_MAX) {
        regex.lastIndex = 0;
        return false;
    }
    const uint8_t* bytecode = regex.bytecode_.data();
    // An empty view may hold null; the engine and the offset arithmetic get a real pointer.
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.empty() ? "" : text.data());
    std::vector<uint8_t*> bounds(2 * static_cast<size_t>(lre_get_capture_count(bytecode)));

    const int outcome =
        lre_exec(bounds.data(), bytecode, bytes, 0, static_cast<int>(text.size()), 0, nullptr);
    // 1 is a match and 0 is none; an engine error is negative and leaves lastIndex and result as
    // they were.
    if (outcome == 1) {
        regex.lastIndex = static_cast<uint64_t>(bounds[1] - bytes);
        result = collect_match(bytecode, bytes, bounds);
    } else if (outcome == 0 && (lre_get_flags(bytecode) & (Regex::kGlobal | Regex::kSticky))) {
        regex.lastIndex = 0;
    }
    return outcome == 1;
}

// Replaces every match, with or without kGlobal, and inserts the replacement literally. Replacing
// x* by "-" turns "axb" into "-a--b-": empty matches before a, before b and at the end, and x
// itself.
std::string regex_replace(std::string_view text, Regex& regex, std::string_view replacement) {
    std::string result;
    RegexMatch match;
    while (regex_match(regex, text, match)) {
        result.append(match.prefix).append(replacement);
        text.remove_prefix(regex.lastIndex);
        if (!match.captures[0].empty()) continue;
        // An empty match would be found again at the same place.
        if (text.empty()) break;
        result += text.front();
        text.remove_prefix(1);
    }
    return result.append(text);
}

}  // namespace orvane
