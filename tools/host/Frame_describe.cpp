/*
 * Writes a copied frame as text for people to read and compare. describe_frame keeps track of the
 * nesting and has write_command write each line: the command's name, its text, id and class, then
 * the matrix and the fields that FieldWriter picks for the record's type. The stream operators
 * give the engine's small structs one notation throughout.
 */
#include <iomanip>
#include <sstream>

#include "Frame.h"

namespace host {
namespace {

// Indexed by the value of OvCommandType, so the order must follow the enum. describe_frame also
// relies on the names: those that open a level, and no others, begin with "push".
constexpr const char* kCommandNames[] = {
    "",     "push-group", "pop-group", "push-clip", "pop-clip",   "text",      "text-shadow", "border",
    "rect", "image",      "line",      "push-slot", "push-layer", "pop-layer", "pop-slot",    "box-shadow"};
// Indexed by the style value of an edge or a line, so the order matters here too.
constexpr const char* kLineStyleNames[] = {"none",   "hidden", "dotted", "dashed", "solid",
                                           "double", "groove", "ridge",  "inset",  "outset"};
constexpr const char* kRepeatNames[] = {"repeat", "repeat-x", "repeat-y", "no-repeat"};

// Separates the values with spaces inside one pair of brackets, such as (0 0 100 20).
template <typename First, typename... Rest>
std::ostream& write_tuple(std::ostream& out, const First& first, const Rest&... rest) {
    out << '(' << first;
    ((out << ' ' << rest), ...);
    return out << ')';
}

std::ostream& operator<<(std::ostream& out, const OvMatrix& m) {
    return write_tuple(out, m.a, m.b, m.c, m.d, m.e, m.f);
}
std::ostream& operator<<(std::ostream& out, const OvRect& r) {
    return write_tuple(out, r.x, r.y, r.width, r.height);
}
std::ostream& operator<<(std::ostream& out, const OvInsets& i) {
    return write_tuple(out, i.left, i.top, i.right, i.bottom);
}
std::ostream& operator<<(std::ostream& out, const OvPoint& p) {
    return out << p.x << ',' << p.y;
}
std::ostream& operator<<(std::ostream& out, const OvRadii& r) {
    return out << '(' << r.top_left << ' ' << r.top_right << ' ' << r.bottom_right << ' ' << r.bottom_left
               << ')';
}
std::ostream& operator<<(std::ostream& out, const OvColor& c) {
    // The size of the pattern counts its terminating zero, so the eight digits and the # fit
    // exactly. Red 255 with alpha 128 is written #ff000080.
    char text[sizeof "#rrggbbaa"];
    std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
    return out << text;
}
// A solid black edge one pixel wide reads (1 solid #000000ff).
std::ostream& operator<<(std::ostream& out, const OvBorderEdge& e) {
    return out << '(' << e.width << ' ' << kLineStyleNames[e.style] << ' ' << e.color << ')';
}

// Writes the fields that set each kind of record apart.
struct FieldWriter {
    std::ostream& out;

    // Serves push-layer as well, which copy_command stores in the same record type.
    void operator()(const OvPushGroupBuffer& r) { out << " size=" << r.width << 'x' << r.height; }
    void operator()(const OvPushClipBuffer& r) { out << " rect=" << r.rect; }
    void operator()(const OvPushSlotCmd& r) {
        out << " rect=" << r.rect << " attachment=" << r.attachment_id;
    }
    void operator()(const OvDrawRectBuffer& r) {
        out << " rect=" << r.rect << " color=" << r.color << " radii=" << r.radii;
    }
    void operator()(const OvDrawBorderBuffer& r) {
        out << " box=" << r.box << " left=" << r.left << " right=" << r.right << " top=" << r.top
            << " bottom=" << r.bottom << " radii=" << r.radii;
    }
    void operator()(const OvDrawLineBuffer& r) {
        // Borrows the notation of a border edge for the line's width, style and color.
        out << " from=" << r.start << " to=" << r.end << " pen=" << OvBorderEdge{r.width, r.style, r.color};
    }
    void operator()(const OvDrawBoxShadowBuffer& r) {
        out << " box=" << r.box << " color=" << r.color << " blur=" << r.blur << " radii=" << r.radii;
        if (r.inset) out << " inset";
    }
    void operator()(const OvDrawTextBuffer& r) {
        out << " box=" << r.box << " color=" << r.color << " font=" << r.font;
        // Spacing and stroke are left out when they are zero, which keeps lines of ordinary text
        // short.
        if (r.letter_spacing != 0) out << " spacing=" << r.letter_spacing;
        if (r.stroke_width != 0) out << " stroke=(" << r.stroke_width << ' ' << r.stroke_color << ')';
    }
    void operator()(const OvDrawTextShadowBuffer& r) { out << " color=" << r.color << " blur=" << r.blur; }
    void operator()(const OvDrawImageBuffer& r) {
        out << " texture=" << r.texture_id << " destination=" << r.destination << " source=" << r.source
            << ' ' << kRepeatNames[r.repeat] << " tint=" << r.tint << " radii=" << r.radii
            << " slices=" << r.nine_slice.slices << " borders=" << r.border_widths;
    }
};

void write_command(std::ostream& out, const Command& command) {
    out << kCommandNames[command.type];
    // std::quoted also puts a backslash before quotes and backslashes inside the text, so its end
    // stays clear.
    if (command.type == OV_CMD_TEXT) out << ' ' << std::quoted(command.text);
    if (!command.element_id.empty()) out << " id=" << std::quoted(command.element_id);
    if (!command.element_class.empty()) out << " class=" << std::quoted(command.element_class);
    std::visit(
        [&](const auto& record) {
            // Decided at compile time for each record type. OvPopBuffer has no matrix, and
            // FieldWriter has no overload for it, so a pop line ends before this.
            if constexpr (requires { record.matrix; }) {
                out << " matrix=" << record.matrix;
                FieldWriter{out}(record);
            }
        },
        command.record);
}

}  // namespace

std::string describe_frame(const Frame& frame) {
    std::string text;
    size_t depth = 0;
    for (const Command& command : frame) {
        // Lowered before the line is written, so that a pop stands level with its push:
        // push-group, rect and pop-group are indented by 0, 2 and 0 spaces. This counts on pushes
        // and pops being balanced.
        if (std::holds_alternative<OvPopBuffer>(command.record)) --depth;
        std::ostringstream line;
        write_command(line, command);
        text.append(2 * depth, ' ');
        // A line break inside a text is written as a backslash and an n, so each command stays on
        // one line.
        for (char c : line.view()) text += c == '\n' ? "\\n" : std::string(1, c);
        text += '\n';
        // The line begins with the command's name, so a text that contains "push" cannot match.
        if (line.view().starts_with("push")) ++depth;
    }
    return text;
}

}  // namespace host
