// A vector drawing that writes each call down as text, "move_to 1 2", for tests of what a canvas replays.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "core/html/document/VectorDraw.h"
#include "unityplugin/UnityFramebuffer.h"

namespace orvane::test {

// Turns each drawing call into one line, the call's name and then its arguments with a space
// before each, and appends it to a list in the order of the calls. The overrides hand their values
// to the private note, which does the formatting, and take hands the list over and starts a new
// one. Nothing is drawn and no value is checked, so NaN or a negative width shows up as it came.
// Tests compare whole lines, so a changed name or argument order here changes what they must
// expect.
class RecordingDraw final : public VectorDraw {
public:
    std::vector<std::string> calls;

    // Leaves an empty list behind, so the next take returns only what was called in between.
    std::vector<std::string> take() { return std::exchange(calls, {}); }

    ObjectPtr<FrameBufferHandler> create_framebuffer(int32_t width, int32_t height) override {
        note("create_framebuffer", width, height);
        // The second constructor argument counts up from 50, so targets made by one drawing differ
        // in it. That number is not in the noted line.
        return make_object<unityPlugin::UnityFramebuffer>(1, next_target++);
    }
    void bind_framebuffer(FrameBufferHandler* target) override {
        // A null target is noted as 0.
        note("bind_framebuffer", target ? target->getId() : 0);
    }
    void delete_framebuffer(FrameBufferHandler* target) override {
        // The id is read without a test for null, unlike in bind_framebuffer, so a target must be
        // given.
        note("delete_framebuffer", target->getId());
    }
    void begin_frame() override { note("begin_frame"); }
    void end_frame() override { note("end_frame"); }
    void save() override { note("save"); }
    void restore() override { note("restore"); }
    void begin_path() override { note("begin_path"); }
    void close_path() override { note("close_path"); }
    void move_to(float x, float y) override { note("move_to", x, y); }
    void line_to(float x, float y) override { note("line_to", x, y); }
    void bezier_to(float a, float b, float c, float d, float x, float y) override {
        note("bezier_to", a, b, c, d, x, y);
    }
    void quad_to(float cx, float cy, float x, float y) override { note("quad_to", cx, cy, x, y); }
    void arc(float cx, float cy, float radius, float start, float end, bool anticlockwise) override {
        note("arc", cx, cy, radius, start, end, anticlockwise);
    }
    void arc_to(float x1, float y1, float x2, float y2, float radius) override {
        note("arc_to", x1, y1, x2, y2, radius);
    }
    void rect(const Rect& r) override { note("rect", r.x, r.y, r.width, r.height); }
    void fill() override { note("fill"); }
    void stroke() override { note("stroke"); }
    void fill_rect(const Rect& r) override { note("fill_rect", r.x, r.y, r.width, r.height); }
    void stroke_rect(const Rect& r) override { note("stroke_rect", r.x, r.y, r.width, r.height); }
    void clear_rect(const Rect& r) override { note("clear_rect", r.x, r.y, r.width, r.height); }
    void scale(float x, float y) override { note("scale", x, y); }
    void translate(float x, float y) override { note("translate", x, y); }
    void rotate(float angle) override { note("rotate", angle); }
    void set_transform(const Matrix2D& m) override { note("set_transform", m.a, m.b, m.c, m.d, m.tx, m.ty); }
    // The setters from here on drop "set_" from the noted name, while set_transform above keeps
    // it.
    void set_fill_color(float r, float g, float b, float a) override { note("fill_color", r, g, b, a); }
    void set_stroke_color(float r, float g, float b, float a) override { note("stroke_color", r, g, b, a); }
    void set_line_width(float width) override { note("line_width", width); }
    void set_line_cap(uint32_t cap) override { note("line_cap", cap); }
    void set_line_join(uint32_t join) override { note("line_join", join); }
    void set_global_alpha(float alpha) override { note("global_alpha", alpha); }
    void set_composite_operation(uint32_t operation) override { note("composite", operation); }
    void set_gradient(const float (&v)[6], GradientKind kind) override {
        // The kind is printed as its number, then all six values whatever the kind, so unused ones
        // show as whatever the caller passed.
        note("gradient", static_cast<int>(kind), v[0], v[1], v[2], v[3], v[4], v[5]);
    }
    void add_gradient_stop(float offset, float r, float g, float b, float a) override {
        note("stop", offset, r, g, b, a);
    }
    void set_font(FontHandle font, int32_t size, float line_height) override {
        // The handle comes first, so a test that cannot know it can still compare the end of the
        // line, such as " 20 1".
        note("font", font, size, line_height);
    }
    void set_text_origin(uint32_t flags) override { note("text_origin", flags); }
    void fill_text(float x, float y, const char* text, float spacing) override {
        note("fill_text", x, y, text, spacing);
    }
    void stroke_text(float x, float y, const char* text, float spacing) override {
        note("stroke_text", x, y, text, spacing);
    }
    void draw_canvas_image(uint32_t id, const Rect& d, const Matrix2D& m, const Rect& s, Size size,
                           bool record) override {
        // Only tx and ty of the matrix are noted, so a difference in its other four values does
        // not show.
        note("draw_canvas_image", id, d.x, d.y, d.width, d.height, m.tx, m.ty, s.x, s.y, s.width, s.height,
             size.width, size.height, record);
    }
    void draw_canvas_source(uint32_t id, const Rect& d, const Matrix2D&, const Rect& s, Size size) override {
        // The matrix is left out altogether, so a test cannot see the transform in this line.
        note("draw_canvas_source", id, d.x, d.y, d.width, d.height, s.x, s.y, s.width, s.height, size.width,
             size.height);
    }

private:
    template <class... Values>
    void note(const char* name, const Values&... values) {
        // The default stream format gives 1.0f as "1", 0.5f as "0.5" and a bool as 1 or 0, with at
        // most six significant digits.
        std::ostringstream line;
        line << name;
        ((line << ' ' << values), ...);
        calls.push_back(line.str());
    }

    int next_target = 50;
};

}  // namespace orvane::test
