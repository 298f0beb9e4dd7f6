/*
 * Turns a "font-size" value into pixels. Keywords go by the default size, through a table for
 * defaults of 9 to 16 and through ratios for the others. Lengths go by the parent's size, and a
 * value without units gives that size itself.
 */
#include "core/html/style/font_size.h"

#include <cstdint>
#include <iterator>

#include "core/html/document/H5Document.h"

namespace orvane {
namespace {

// Hand-picked sizes of xx-small to xx-large, for the default sizes at which scaling would be illegible.
constexpr int kSmallestTabledFontSize = 9;
// Row 0 is for a default size of 9 and row 7 for 16.
constexpr uint8_t kTabledFontSizes[][7] = {
    {9, 9, 9, 9, 11, 14, 18},    {9, 9, 9, 10, 12, 15, 20},   {9, 9, 9, 11, 13, 17, 22},
    {9, 9, 10, 12, 14, 18, 24},  {9, 9, 10, 13, 16, 20, 26},  {9, 9, 11, 14, 17, 21, 28},
    {9, 10, 12, 15, 17, 23, 30}, {9, 10, 13, 16, 18, 24, 32},
};

// For all other default sizes.
constexpr struct {
    int numerator;
    int denominator;
} kFontSizeRatios[] = {{3, 5}, {3, 4}, {8, 9}, {1, 1}, {6, 5}, {3, 2}, {2, 1}};

// `keyword` is a place in kFontSizeKeywords; "smaller" and "larger", 7 and 8, lie past the ratios.
// For keyword 2, a default of 16 reads 13 from row 7, while 20 gives 20 * 8 / 9 = 17. Dividing
// first would cut 8 / 9 to 0.
int keyword_font_size(size_t keyword, int default_size) {
    if (keyword >= std::size(kFontSizeRatios)) return default_size;
    const int row = default_size - kSmallestTabledFontSize;
    if (row >= 0 && row < std::ssize(kTabledFontSizes)) return kTabledFontSizes[row][keyword];
    return default_size * kFontSizeRatios[keyword].numerator / kFontSizeRatios[keyword].denominator;
}

}  // namespace

int resolve_font_size(H5CssLength size, int parent_size, int default_size, const H5Document& document) {
    if (size.is_keyword) return keyword_font_size(size.keyword, default_size);
    return size.has_units() ? document.to_pixels(size, parent_size, parent_size) : parent_size;
}

}  // namespace orvane
