// The keyword-valued style properties. Each enumeration is in the order of the list beside it.
#pragma once

#include <cstdint>
#include <string_view>

namespace orvane {

// A word's place in its list is the value of its enumerator, so a word added, dropped or moved in
// one needs the same change in the other.
inline constexpr std::string_view kDisplayKeywords = "flex;none";
enum class Display : uint8_t { Flex, None };

inline constexpr std::string_view kWhiteSpaceKeywords = "normal;nowrap;pre;pre-line;pre-wrap";
// Counting from 0, "pre-line" is word 3 and PreLine is 3.
enum class WhiteSpace : uint8_t { Normal, Nowrap, Pre, PreLine, PreWrap };

// Auto never reaches a computed style: it computes to Visible.
inline constexpr std::string_view kOverflowKeywords = "visible;hidden;scroll;auto;no-display;no-content";
// Auto keeps its place all the same: without it NoDisplay and NoContent would no longer be 4 and
// 5, as their words are.
enum class Overflow : uint8_t { Visible, Hidden, Scroll, Auto, NoDisplay, NoContent };

inline constexpr std::string_view kOverflowStyleKeywords = "auto;none;scrollbar";
enum class OverflowStyle : uint8_t { Auto, None, Scrollbar };

inline constexpr std::string_view kFlexDirectionKeywords = "column;column-reverse;row;row-reverse";
// Column is 0, so a value-initialized FlexDirection is a column, not the row that CSS starts from.
enum class FlexDirection : uint8_t { Column, ColumnReverse, Row, RowReverse };

inline constexpr std::string_view kJustifyKeywords =
    "flex-start;center;flex-end;space-between;space-around;space-evenly";
enum class Justify : uint8_t { FlexStart, Center, FlexEnd, SpaceBetween, SpaceAround, SpaceEvenly };

inline constexpr std::string_view kAlignKeywords =
    "auto;flex-start;center;flex-end;stretch;baseline;space-between;space-around";
// Not interchangeable with Justify: Center is 2 here and 1 there, and SpaceEvenly has no
// counterpart here.
enum class Align : uint8_t { Auto, FlexStart, Center, FlexEnd, Stretch, Baseline, SpaceBetween, SpaceAround };

inline constexpr std::string_view kFlexWrapKeywords = "nowrap;wrap;wrap-reverse";
enum class FlexWrap : uint8_t { Nowrap, Wrap, WrapReverse };

inline constexpr std::string_view kPointerEventsKeywords = "auto;none";
enum class PointerEvents : uint8_t { Auto, None };

inline constexpr std::string_view kRenderLayerKeywords = "none;composite";
enum class RenderLayer : uint8_t { None, Composite };

inline constexpr std::string_view kBackgroundBoxKeywords = "border-box;padding-box;content-box";
// From the outermost box inwards.
enum class BackgroundBox : uint8_t { BorderBox, PaddingBox, ContentBox };

// In the order of BorderImageModel and BorderImageRepeat.
inline constexpr std::string_view kBorderImageModelNames = "fill;border";
// The enumerations of these two lists are declared elsewhere, so a change of order here must be
// made there as well.
inline constexpr std::string_view kBorderImageRepeatNames = "stretch;repeat;round";

}  // namespace orvane
