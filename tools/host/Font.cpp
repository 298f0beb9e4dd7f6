/*
 * Measures text and adds its outlines to a Cairo path, either as plain boxes or with the fonts
 * that Fontconfig finds. Font::width and Font::add_outline decode the UTF-8 and go through it
 * character by character, leaving advance and add_glyph to the two kinds of font, so there is no
 * kerning or shaping. For system fonts, the family list becomes a Fontconfig request and a sorted
 * list of candidates, from which faces and glyphs are loaded on first use and then kept.
 */
#include "Font.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <ranges>
#include <string>
#include <unordered_map>
#include <vector>

#include "drawing.h"

namespace host {
namespace {

// Keeps metrics within their 16 bits.
constexpr uint32_t kLargestFont = 8192;

std::u32string decode_utf8(std::string_view text) {
    std::u32string characters;
    while (!text.empty()) {
        FcChar32 character = 0;
        const int length = FcUtf8ToUcs4(reinterpret_cast<const FcChar8*>(text.data()), &character,
                                        static_cast<int>(text.size()));
        characters += length > 0 ? character : U'\uFFFD';
        // A bad byte gives a length of -1 or less than one, so it becomes one U+FFFD and is
        // skipped alone: "a", FF, "b" decodes to three characters. Skipping at least one byte is
        // also what ends the loop.
        text.remove_prefix(std::max(length, 1));
    }
    return characters;
}

class FixedFont final : public Font {
public:
    explicit FixedFont(uint32_t size) : size_(static_cast<int16_t>(size)) {}

    OvFontMetrics metrics() const override {
        const int16_t descent = size_ / 5;
        return {size_, static_cast<int16_t>(size_ - descent), descent};
    }
    float advance(char32_t) override { return size_ / 2.0f; }

private:
    // A space draws nothing but still advances. Subtracting the baseline puts the top of the box
    // at the top of the line.
    void add_glyph(cairo_t* cr, char32_t character, double x, double baseline) override {
        if (character != U' ')
            cairo_rectangle(cr, x, baseline - metrics().baseline, advance(character), size_);
    }

    int16_t size_;
};

using Pattern = Owned<FcPattern, FcPatternDestroy>;
using FontSet = Owned<FcFontSet, FcFontSetDestroy>;
using ScaledFont = Owned<cairo_scaled_font_t, cairo_scaled_font_destroy>;

// The first candidate sets the metrics of the line; the others only supply characters that it
// lacks.
class SystemFont final : public Font {
public:
    SystemFont(Pattern request, FontSet candidates, uint32_t size)
        : request_(std::move(request)),
          candidates_(std::move(candidates)),
          faces_(candidates_->nfont),
          size_(size) {
        cairo_font_extents_t extents;
        cairo_scaled_font_extents(face(0), &extents);
        metrics_.baseline = static_cast<int16_t>(std::lround(extents.ascent));
        metrics_.descent = static_cast<int16_t>(std::lround(extents.descent));
        // The sum of the rounded parts, so that the three always agree: 18.4 and 4.4 give 18 + 4 =
        // 22, though 22.8 would round to 23.
        metrics_.height = static_cast<int16_t>(metrics_.baseline + metrics_.descent);
    }

    OvFontMetrics metrics() const override { return metrics_; }
    float advance(char32_t character) override { return glyph(character).advance; }

private:
    // The index means something only in the face beside it. The face is borrowed from faces_, and
    // a null one draws nothing.
    struct Glyph {
        cairo_scaled_font_t* face = nullptr;
        unsigned long index = 0;
        float advance = 0;
    };

    void add_glyph(cairo_t* cr, char32_t character, double x, double baseline) override {
        const Glyph& found = glyph(character);
        if (!found.face) return;
        const cairo_glyph_t placed{found.index, x, baseline};
        // Set for each glyph, since neighbouring characters can come from different faces.
        cairo_set_scaled_font(cr, found.face);
        cairo_glyph_path(cr, &placed, 1);
    }

    const Glyph& glyph(char32_t character) {
        const auto [entry, is_new] = glyphs_.try_emplace(character);
        // Control characters keep the empty Glyph, with no width and no outline. A line break
        // inside the text therefore takes no room.
        if (is_new && character >= U' ') entry->second = load_glyph(character);
        return entry->second;
    }

    Glyph load_glyph(char32_t character) {
        cairo_scaled_font_t* font = face(candidate_with(character));
        const FT_Face outlines = cairo_ft_scaled_font_lock_face(font);
        if (!outlines) return {};
        const cairo_glyph_t placed{FT_Get_Char_Index(outlines, character), 0, 0};
        // Locked only for the lookup, and released before Cairo measures with the same font.
        cairo_ft_scaled_font_unlock_face(font);
        cairo_text_extents_t extents;
        cairo_scaled_font_glyph_extents(font, &placed, 1, &extents);
        return {font, placed.index, static_cast<float>(extents.x_advance)};
    }

    int candidate_with(char32_t character) const {
        for (int i = 0; i < candidates_->nfont; ++i) {
            FcCharSet* covered = nullptr;
            FcPatternGetCharSet(candidates_->fonts[i], FC_CHARSET, 0, &covered);
            if (covered && FcCharSetHasChar(covered, character)) return i;
        }
        // No candidate has the character, so the best match draws its missing glyph, which is
        // index 0 in FreeType.
        return 0;
    }

    // Opens a face when a character first needs it, as the sorted list can be long and most text
    // uses few of its fonts.
    cairo_scaled_font_t* face(int candidate) {
        if (!faces_[candidate]) {
            const Pattern pattern(
                FcFontRenderPrepare(nullptr, request_.get(), candidates_->fonts[candidate]));
            const Owned<cairo_font_face_t, cairo_font_face_destroy> face(
                cairo_ft_font_face_create_for_pattern(pattern.get()));
            // Without hinting, widths stay true under any transform.
            const Owned<cairo_font_options_t, cairo_font_options_destroy> options(
                cairo_font_options_create());
            cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
            cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
            cairo_matrix_t scale, identity;
            cairo_matrix_init_scale(&scale, size_, size_);
            cairo_matrix_init_identity(&identity);
            faces_[candidate].reset(cairo_scaled_font_create(face.get(), &scale, &identity, options.get()));
        }
        return faces_[candidate].get();
    }

    Pattern request_;
    FontSet candidates_;  // Best match first.
    // Same length as candidates_ and declared after it, because members are initialized in this
    // order and the length is read from there. Null until face() fills it.
    std::vector<ScaledFont> faces_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    uint32_t size_;
    OvFontMetrics metrics_{};
};

void add_family(FcPattern* request, std::string_view name) {
    constexpr std::string_view kPadding = " \t\n\"'";
    const size_t first = name.find_first_not_of(kPadding);
    if (first == name.npos) return;
    // For a space followed by "Arial" in quotes, `first` is 2 and the last letter is at 6, so 6 +
    // 1 - 2 = 5 characters remain. The copy supplies the terminating zero that Fontconfig needs.
    const std::string family(name.substr(first, name.find_last_not_of(kPadding) + 1 - first));
    FcPatternAddString(request, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
}

}  // namespace

float Font::width(std::string_view text) {
    float total = 0;
    for (char32_t character : decode_utf8(text)) total += advance(character);
    return total;
}

void Font::add_outline(cairo_t* cr, std::string_view text, OvPoint origin, float letter_spacing) {
    double x = origin.x;
    for (char32_t character : decode_utf8(text)) {
        // Cairo places glyphs by their baseline, while `origin` is the top: a fixed font of size
        // 16 at y 10 draws at 23.
        add_glyph(cr, character, x, origin.y + metrics().baseline);
        x += advance(character) + letter_spacing;
    }
}

std::unique_ptr<Font> make_system_font(std::string_view families, uint32_t size, uint32_t weight,
                                       bool italic) {
    // A size of 0 would give Cairo a scale that cannot be inverted.
    size = std::clamp(size, 1u, kLargestFont);
    Pattern request(FcPatternCreate());
    for (const auto name : std::views::split(families, ','))
        add_family(request.get(), {name.begin(), name.end()});
    FcPatternAddDouble(request.get(), FC_PIXEL_SIZE, size);
    // Fontconfig has its own scale of weights, where the CSS weight 400 is 80.
    FcPatternAddInteger(request.get(), FC_WEIGHT,
                        FcWeightFromOpenType(static_cast<int>(std::min(weight, 1000u))));
    FcPatternAddInteger(request.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // FcFontSort expects a request that has been through both substitutions.
    FcConfigSubstitute(nullptr, request.get(), FcMatchPattern);
    FcDefaultSubstitute(request.get());

    FcResult result;
    // FcTrue drops fonts that add no characters to those before them.
    FontSet candidates(FcFontSort(nullptr, request.get(), FcTrue, nullptr, &result));
    if (!candidates || candidates->nfont == 0) return nullptr;
    return std::make_unique<SystemFont>(std::move(request), std::move(candidates), size);
}

std::unique_ptr<Font> make_fixed_font(uint32_t size) {
    return std::make_unique<FixedFont>(std::min(size, kLargestFont));
}

void release_font_caches() {
    // Cairo goes first, as its caches can hold Fontconfig objects.
    cairo_debug_reset_static_data();
    FcFini();
}

}  // namespace host
