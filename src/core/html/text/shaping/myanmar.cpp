#include "core/html/text/shaping/myanmar.h"

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "common/public/quickjs_text.h"

namespace orvane {
namespace {

struct MyanmarRuleText {
    std::string_view pattern;  // ends in a zero, as the compiler requires
    std::u16string_view replacement;
};

constexpr MyanmarRuleText kMyanmarRules[] = {
#include "core/html/text/shaping/myanmar_rules.inc"
};

// A rule compiled for the script engine's matcher, which needs no script context and does not recurse.
class MyanmarRule {
public:
    explicit MyanmarRule(const MyanmarRuleText& text) : replacement_(text.replacement) {
        int size = 0;
        char error[64];
        uint8_t* program =
            lre_compile(&size, error, sizeof error, text.pattern.data(), text.pattern.size(), 0, nullptr);
        // The patterns are constants, so only a failed allocation ends here.
        if (!program) std::abort();
        program_.assign(program, program + size);
        lre_realloc(nullptr, program, 0);
    }

    // Replaces every match. No pattern matches the empty text.
    void apply(std::u16string& text) const {
        std::u16string result;
        const char16_t* copied = text.data();
        for (Groups groups; search(text, copied, groups); copied = groups.end(0)) {
            result.append(copied, groups.begin(0));
            append_replacement(result, groups);
        }
        if (copied != text.data()) text = result.append(copied, std::as_const(text).data() + text.size());
    }

private:
    struct Groups {
        static constexpr size_t kMaxCount = 10;  // the whole match, and $1 to $9
        uint8_t* bounds[2 * kMaxCount];          // null for a group that took no part

        const char16_t* begin(size_t group) const {
            return reinterpret_cast<const char16_t*>(bounds[2 * group]);
        }
        const char16_t* end(size_t group) const {
            return reinterpret_cast<const char16_t*>(bounds[2 * group + 1]);
        }
    };

    bool search(std::u16string_view text, const char16_t* from, Groups& groups) const {
        constexpr int kSixteenBitText = 1;
        return lre_exec(groups.bounds, program_.data(), reinterpret_cast<const uint8_t*>(text.data()),
                        static_cast<int>(from - text.data()), static_cast<int>(text.size()), kSixteenBitText,
                        nullptr) == 1;
    }

    void append_replacement(std::u16string& result, const Groups& groups) const {
        for (size_t i = 0; i < replacement_.size(); ++i) {
            if (replacement_[i] != u'$') {
                result += replacement_[i];
            } else if (const size_t group = replacement_[++i] - u'0';
                       groups.begin(group) && groups.end(group)) {
                result.append(groups.begin(group), groups.end(group));
            }
        }
    }

    std::vector<uint8_t> program_;
    std::u16string_view replacement_;
};

}  // namespace

std::u32string convert_myanmar_run(std::u32string_view text) {
    static const std::vector<MyanmarRule> rules(std::begin(kMyanmarRules), std::end(kMyanmarRules));
    std::u16string units(text.begin(), text.end());
    for (const MyanmarRule& rule : rules) rule.apply(units);
    return {units.begin(), units.end()};
}

}  // namespace orvane
