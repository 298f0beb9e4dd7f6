// Bit positions and tables are those of Khronos's description of ETC2 and EAC.
#include "core/helper/image/etc2.h"

#include <algorithm>
#include <array>

namespace orvane {
namespace {

// A row is the three-bit table number of a block half, a column the selector's low bit; the
// selector's high bit negates the value.
constexpr int kEtcModifiers[8][2] = {{2, 8},   {5, 17},  {9, 29},   {13, 42},
                                     {18, 60}, {24, 80}, {33, 106}, {47, 183}};
constexpr int kEtcDistances[8] = {3, 6, 11, 16, 23, 32, 41, 64};
// The first half of each row; entry 4 + i is -(entry i) - 1.
constexpr int kEacModifiers[16][4] = {
    {-3, -6, -9, -15}, {-3, -7, -10, -13}, {-2, -5, -8, -13}, {-2, -4, -6, -13},
    {-3, -6, -8, -12}, {-3, -7, -9, -11},  {-4, -7, -8, -11}, {-3, -5, -8, -11},
    {-2, -6, -8, -10}, {-2, -5, -8, -10},  {-2, -4, -8, -10}, {-2, -5, -7, -10},
    {-3, -4, -7, -10}, {-1, -2, -3, -10},  {-4, -6, -8, -9},  {-3, -5, -7, -9}};

using EtcColor = std::array<int, 3>;
// The RGBA texels of a block, column after column, and not yet clamped.
using EtcTexels = std::array<std::array<int, 4>, 16>;

// Eight bytes, read as a big-endian word.
class EtcWord {
public:
    // The first byte ends up in bits 63 to 56, so positions count down through the block's bytes.
    explicit EtcWord(const uint8_t* bytes) {
        for (int i = 0; i < 8; ++i) word_ = word_ << 8 | bytes[i];
    }

    int bits(int high, int low) const {
        return static_cast<int>(word_ >> low & ((1u << (high - low + 1)) - 1));
    }
    int bit(int position) const { return bits(position, position); }
    // The two bits of a selector lie 16 positions apart: texel 3 takes its high bit from 19 and
    // its low bit from 3.
    int selector(int texel) const { return bit(16 + texel) << 1 | bit(texel); }

private:
    uint64_t word_ = 0;
};

// Repeats the top bits in the freed low ones, so that full scale stays full scale: 31 in five bits
// gives 248 | 7 = 255. The second shift needs a bit_count of at least 4.
int widen_channel(int value, int bit_count) {
    return value << (8 - bit_count) | value >> (2 * bit_count - 8);
}

EtcColor widen_color(EtcColor color, int bit_count) {
    for (int& channel : color) channel = widen_channel(channel, bit_count);
    return color;
}

// The sum may leave 0 to 255; decode_etc2 clamps it when it writes the pixel.
EtcColor brightened(EtcColor color, int amount) {
    for (int& channel : color) channel += amount;
    return color;
}

template <class ColorOf>
EtcTexels opaque_texels(ColorOf color_of) {
    EtcTexels texels;
    for (int texel = 0; texel < 16; ++texel) {
        const EtcColor color = color_of(texel);
        texels[texel] = {color[0], color[1], color[2], 255};
    }
    return texels;
}

// The individual and differential modes: each half of the block has a colour and a table of modifiers.
EtcTexels decode_halves(EtcWord word, const EtcColor& first, const EtcColor& second) {
    const bool flipped = word.bit(32);
    return opaque_texels([&](int texel) {
        // Texels run down the columns, so texel 6 is column 1, row 2: in the first half when the
        // halves lie side by side, in the second when they are stacked.
        const bool in_second = (flipped ? texel % 4 : texel / 4) >= 2;
        const int selector = word.selector(texel);
        const int modifier = kEtcModifiers[in_second ? word.bits(36, 34) : word.bits(39, 37)][selector & 1];
        return brightened(in_second ? second : first, selector & 2 ? -modifier : modifier);
    });
}

EtcTexels decode_palette(EtcWord word, const std::array<EtcColor, 4>& palette) {
    return opaque_texels([&](int texel) { return palette[word.selector(texel)]; });
}

// Red is split around bit 58, which is the sign of red's difference in differential mode and so
// helps to cause the overflow that leads here. The distance skips bit 33, the differential flag:
// bits 35 and 34 holding 10 and bit 32 set give entry 5, a distance of 32.
EtcTexels decode_t_mode(EtcWord w) {
    const EtcColor first =
        widen_color({w.bits(60, 59) << 2 | w.bits(57, 56), w.bits(55, 52), w.bits(51, 48)}, 4);
    const EtcColor second = widen_color({w.bits(47, 44), w.bits(43, 40), w.bits(39, 36)}, 4);
    const int distance = kEtcDistances[w.bits(35, 34) << 1 | w.bit(32)];
    return decode_palette(w, {first, brightened(second, distance), second, brightened(second, -distance)});
}

// The colours are compared by red, then green, then blue, and equal ones count as 1. With bit 34
// clear, bit 32 set and a larger first colour, the index is 2 | 1 = 3, a distance of 16.
EtcTexels decode_h_mode(EtcWord w) {
    const EtcColor first =
        widen_color({w.bits(62, 59), w.bits(58, 56) << 1 | w.bit(52), w.bit(51) << 3 | w.bits(49, 47)}, 4);
    const EtcColor second = widen_color({w.bits(46, 43), w.bits(42, 39), w.bits(38, 35)}, 4);
    // The order of the two colours holds the lowest bit.
    const int distance = kEtcDistances[w.bit(34) << 2 | w.bit(32) << 1 | (first >= second ? 1 : 0)];
    return decode_palette(w, {brightened(first, distance), brightened(first, -distance),
                              brightened(second, distance), brightened(second, -distance)});
}

// There are no selectors in this mode: the low 32 bits hold parts of the colours instead.
EtcTexels decode_planar_mode(EtcWord w) {
    const auto color = [](int red, int green, int blue) {
        return EtcColor{widen_channel(red, 6), widen_channel(green, 7), widen_channel(blue, 6)};
    };
    const EtcColor origin = color(w.bits(62, 57), w.bit(56) << 6 | w.bits(54, 49),
                                  w.bit(48) << 5 | w.bits(44, 43) << 3 | w.bits(41, 39));
    const EtcColor right = color(w.bits(38, 34) << 1 | w.bit(32), w.bits(31, 25), w.bits(24, 19));
    const EtcColor below = color(w.bits(18, 13), w.bits(12, 6), w.bits(5, 0));
    return opaque_texels([&](int texel) {
        // The colours right and below belong to points four texels from origin, just outside the
        // block. With origin 10 and right 51, column 3 of row 0 gets (123 + 40 + 2) >> 2 = 41; the
        // 2 rounds to nearest.
        const int x = texel / 4, y = texel % 4;
        EtcColor mixed;
        for (int c = 0; c < 3; ++c) {
            mixed[c] = (x * (right[c] - origin[c]) + y * (below[c] - origin[c]) + 4 * origin[c] + 2) >> 2;
        }
        return mixed;
    });
}

EtcTexels decode_color_block(EtcWord w) {
    const bool differential = w.bit(33);
    if (!differential) {
        return decode_halves(w, widen_color({w.bits(63, 60), w.bits(55, 52), w.bits(47, 44)}, 4),
                             widen_color({w.bits(59, 56), w.bits(51, 48), w.bits(43, 40)}, 4));
    }
    // A difference that takes red, green or blue out of range selects one of these.
    constexpr EtcTexels (*kOtherModes[])(EtcWord) = {decode_t_mode, decode_h_mode, decode_planar_mode};
    EtcColor first, second;
    for (int c = 0; c < 3; ++c) {
        const int top = 63 - 8 * c;
        first[c] = w.bits(top, top - 4);
        // The difference is three bits in two's complement: 110 gives 2 - 4 = -2, so a red of 1
        // becomes -1 and selects T mode. Red is tested first, so its overflow wins over one in
        // green or blue.
        second[c] = first[c] + w.bits(top - 6, top - 7) - 4 * w.bit(top - 5);
        if (second[c] < 0 || second[c] > 31) return kOtherModes[c](w);
    }
    return decode_halves(w, widen_color(first, 5), widen_color(second, 5));
}

// The word holds base, multiplier, table number and then three bits for each texel, texel 0
// highest. In table 0, selector 5 reads entry 1, which is -6, and turns it into 5: base 100 with
// multiplier 2 gives 110.
void decode_alpha_block(EtcWord w, EtcTexels& texels) {
    const int base = w.bits(63, 56), multiplier = w.bits(55, 52);
    for (int texel = 0; texel < 16; ++texel) {
        const int selector = w.bits(47 - 3 * texel, 45 - 3 * texel);
        const int modifier = kEacModifiers[w.bits(51, 48)][selector % 4];
        texels[texel][3] = base + multiplier * (selector < 4 ? modifier : -modifier - 1);
    }
}

bool decode_etc2(TextureFormat format, uint32_t width, uint32_t height, ByteView blocks,
                 std::span<uint8_t> pixels) {
    // The product is taken in 64 bits, and the buffer's size is divided by 4 so that the product
    // need not grow further and wrap. The loops below index both buffers on the strength of these
    // tests.
    if (pixels.size() / 4 < uint64_t{width} * height ||
        blocks.size() < texture_byte_count(format, width, height)) {
        return false;
    }
    const bool has_alpha = format == TextureFormat::Etc2Rgba8;
    const uint8_t* block = blocks.data();
    for (size_t top = 0; top < height; top += 4) {
        // With alpha a block is 16 bytes, the alpha word before the colour word.
        for (size_t left = 0; left < width; left += 4, block += has_alpha ? 16 : 8) {
            EtcTexels texels = decode_color_block(EtcWord(has_alpha ? block + 8 : block));
            if (has_alpha) decode_alpha_block(EtcWord(block), texels);
            for (size_t texel = 0; texel < 16; ++texel) {
                const size_t x = left + texel / 4, y = top + texel % 4;
                // Edge blocks reach past a size that is no multiple of 4: at width 5 the second
                // block of a row gives one column.
                if (x >= width || y >= height) continue;
                std::ranges::transform(texels[texel], &pixels[(y * width + x) * 4], [](int value) {
                    return static_cast<uint8_t>(std::clamp(value, 0, 255));
                });
            }
        }
    }
    return true;
}

}  // namespace

bool etc2_rgb8_to_rgba8(uint32_t width, uint32_t height, ByteView blocks, std::span<uint8_t> pixels) {
    return decode_etc2(TextureFormat::Etc2Rgb8, width, height, blocks, pixels);
}

bool etc2_rgba8_to_rgba8(uint32_t width, uint32_t height, ByteView blocks, std::span<uint8_t> pixels) {
    return decode_etc2(TextureFormat::Etc2Rgba8, width, height, blocks, pixels);
}

}  // namespace orvane
