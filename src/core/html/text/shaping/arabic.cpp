#include "core/html/text/shaping/arabic.h"

#include <algorithm>

namespace orvane {
namespace {

// A letter with a final form joins to the letter before it; one with an initial form to the next one too.
struct ArabicForms {
    char32_t letter;
    char32_t isolated;
    char32_t final = 0;
    char32_t initial = 0;
    char32_t medial = 0;
};

constexpr ArabicForms kArabicLetters[] = {
    {0x0621, 0xFE80},                          // hamza
    {0x0622, 0xFE81, 0xFE82},                  // alef with madda above
    {0x0623, 0xFE83, 0xFE84},                  // alef with hamza above
    {0x0624, 0xFE85, 0xFE86},                  // waw with hamza above
    {0x0625, 0xFE87, 0xFE88},                  // alef with hamza below
    {0x0626, 0xFE89, 0xFE8A, 0xFE8B, 0xFE8C},  // yeh with hamza above
    {0x0627, 0xFE8D, 0xFE8E},                  // alef
    {0x0628, 0xFE8F, 0xFE90, 0xFE91, 0xFE92},  // beh
    {0x0629, 0xFE93, 0xFE94},                  // teh marbuta
    {0x062A, 0xFE95, 0xFE96, 0xFE97, 0xFE98},  // teh
    {0x062B, 0xFE99, 0xFE9A, 0xFE9B, 0xFE9C},  // theh
    {0x062C, 0xFE9D, 0xFE9E, 0xFE9F, 0xFEA0},  // jeem
    {0x062D, 0xFEA1, 0xFEA2, 0xFEA3, 0xFEA4},  // hah
    {0x062E, 0xFEA5, 0xFEA6, 0xFEA7, 0xFEA8},  // khah
    {0x062F, 0xFEA9, 0xFEAA},                  // dal
    {0x0630, 0xFEAB, 0xFEAC},                  // thal
    {0x0631, 0xFEAD, 0xFEAE},                  // reh
    {0x0632, 0xFEAF, 0xFEB0},                  // zain
    {0x0633, 0xFEB1, 0xFEB2, 0xFEB3, 0xFEB4},  // seen
    {0x0634, 0xFEB5, 0xFEB6, 0xFEB7, 0xFEB8},  // sheen
    {0x0635, 0xFEB9, 0xFEBA, 0xFEBB, 0xFEBC},  // sad
    {0x0636, 0xFEBD, 0xFEBE, 0xFEBF, 0xFEC0},  // dad
    {0x0637, 0xFEC1, 0xFEC2, 0xFEC3, 0xFEC4},  // tah
    {0x0638, 0xFEC5, 0xFEC6, 0xFEC7, 0xFEC8},  // zah
    {0x0639, 0xFEC9, 0xFECA, 0xFECB, 0xFECC},  // ain
    {0x063A, 0xFECD, 0xFECE, 0xFECF, 0xFED0},  // ghain
    {0x0641, 0xFED1, 0xFED2, 0xFED3, 0xFED4},  // feh
    {0x0642, 0xFED5, 0xFED6, 0xFED7, 0xFED8},  // qaf
    {0x0643, 0xFED9, 0xFEDA, 0xFEDB, 0xFEDC},  // kaf
    {0x0644, 0xFEDD, 0xFEDE, 0xFEDF, 0xFEE0},  // lam
    {0x0645, 0xFEE1, 0xFEE2, 0xFEE3, 0xFEE4},  // meem
    {0x0646, 0xFEE5, 0xFEE6, 0xFEE7, 0xFEE8},  // noon
    {0x0647, 0xFEE9, 0xFEEA, 0xFEEB, 0xFEEC},  // heh
    {0x0648, 0xFEED, 0xFEEE},                  // waw
    {0x0649, 0xFEEF, 0xFEF0},                  // alef maksura
    {0x064A, 0xFEF1, 0xFEF2, 0xFEF3, 0xFEF4},  // yeh
    {0x0679, 0x0679, 0xFB67, 0xFB68, 0xFB69},  // tteh
    {0x067E, 0xFB56, 0xFB57, 0xFB58, 0xFB59},  // peh
    {0x0686, 0xFB7A, 0xFB7B, 0xFB7C, 0xFB7D},  // tcheh
    {0x0688, 0x0688, 0xFB89},                  // ddal
    {0x0691, 0xFB8C, 0xFB8D},                  // rreh
    {0x0698, 0xFB8A, 0xFB8B},                  // jeh
    {0x06A9, 0xFB8E, 0xFB8F, 0xFB90, 0xFB91},  // keheh
    {0x06AF, 0xFB92, 0xFB93, 0xFB94, 0xFB95},  // gaf
    {0x06BA, 0xFB9E, 0xFB9F},                  // noon ghunna
    {0x06BE, 0xFBAA, 0xFBAB, 0xFBAC, 0xFBAD},  // heh doachashmee
    {0x06C1, 0xFBA6, 0xFBA7, 0xFBA8, 0xFBA9},  // heh goal
    {0x06CC, 0xFBFC, 0xFBFD, 0xFBFE, 0xFBFF},  // farsi yeh
    {0x06D2, 0x06D2, 0xFBAF},                  // yeh barree
};
static_assert(std::ranges::is_sorted(kArabicLetters, {}, &ArabicForms::letter));

constexpr char32_t kLam = 0x0644;

// By the alef that follows the lam.
constexpr ArabicForms kLamAlefLigatures[] = {
    {0x0622, 0xFEF5, 0xFEF6},
    {0x0623, 0xFEF7, 0xFEF8},
    {0x0625, 0xFEF9, 0xFEFA},
    {0x0627, 0xFEFB, 0xFEFC},
};

template <size_t Size>
const ArabicForms* find_forms(const ArabicForms (&table)[Size], char32_t letter) {
    const ArabicForms* row = std::ranges::lower_bound(table, letter, {}, &ArabicForms::letter);
    return row != std::end(table) && row->letter == letter ? row : nullptr;
}

// Letters join across these.
bool is_transparent_mark(char32_t c) {
    return (c >= 0x064B && c <= 0x065F) || c == 0x0670;
}

bool starts_with_joining_letter(std::u32string_view text) {
    const auto first = std::find_if_not(text.begin(), text.end(), is_transparent_mark);
    const ArabicForms* forms = first == text.end() ? nullptr : find_forms(kArabicLetters, *first);
    return forms && forms->final;
}

char32_t arabic_form(const ArabicForms& forms, bool joins_previous, bool joins_next) {
    if (joins_next) return joins_previous ? forms.medial : forms.initial;
    return joins_previous ? forms.final : forms.isolated;
}

}  // namespace

std::u32string shape_arabic_run(std::u32string_view text) {
    std::u32string shaped;
    shaped.reserve(text.size());
    bool joins_previous = false;
    while (!text.empty()) {
        const char32_t c = text.front();
        text.remove_prefix(1);
        const ArabicForms* forms =
            c == kLam && !text.empty() ? find_forms(kLamAlefLigatures, text.front()) : nullptr;
        if (forms) {
            text.remove_prefix(1);
        } else {
            forms = find_forms(kArabicLetters, c);
        }
        if (!forms) {
            shaped += c;
            continue;
        }
        const bool joins_next = forms->initial && starts_with_joining_letter(text);
        shaped += arabic_form(*forms, joins_previous, joins_next);
        joins_previous = joins_next;
    }
    return shaped;
}

}  // namespace orvane
