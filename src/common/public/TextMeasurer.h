// Text widths. The host's callbacks are slow, so what they answered is kept.
#pragma once

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace orvane {

class TextMeasurer {
public:
    // The host's answers, uncached. `font` is its handle of the font, never 0.
    virtual float text_width(std::string_view utf8, uint64_t font) = 0;
    virtual float char_width(char32_t character, uint64_t font) = 0;

    // The width of a run with `spacing` after each character. The host measures it in one piece when
    // `whole_text` is set, else character by character. Font 0 is none that the host made: nothing is asked
    // of the host, and only the spacing takes room.
    float measure_text_width(std::u32string_view text, uint64_t font, int16_t spacing, bool whole_text);
    // Inline, as it runs for every character that is measured: a character met lately costs a look-up.
    float measure_char_width(char32_t character, uint64_t font) {
        if (font == 0) return 0;
        const RecentChar& recent = recent_chars_[recent_slot(character, font)];
        if (recent.character == character && recent.font == font && std::fabs(recent.width) >= FLT_EPSILON)
            return recent.width;
        return measure_new_char_width(character, font);
    }

    void clear_width_cache();

protected:
    ~TextMeasurer() = default;

private:
    struct KeyView {
        std::u32string_view text;
        uint64_t font;
    };
    struct Key {
        std::u32string text;
        uint64_t font;
        operator KeyView() const { return {text, font}; }
    };
    // The hash with one argument, the equality with two.
    struct KeyTraits {
        using is_transparent = void;
        size_t operator()(KeyView key) const;
        bool operator()(KeyView a, KeyView b) const { return a.font == b.font && a.text == b.text; }
    };

    template <class Measure>
    float cached_width(KeyView key, Measure measure);
    // Asks the table, or the host, and keeps the answer among the recent ones.
    float measure_new_char_width(char32_t character, uint64_t font);

    std::unordered_map<Key, float, KeyTraits, KeyTraits> widths_;

    // Copies of single characters' entries, found without hashing.
    struct RecentChar {
        uint64_t font;
        char32_t character;
        float width;  // 0 in an empty slot.
    };
    std::array<RecentChar, 512> recent_chars_{};
    static size_t recent_slot(char32_t character, uint64_t font) {
        return (character + font * 97) % std::tuple_size_v<decltype(recent_chars_)>;
    }
};

}  // namespace orvane
