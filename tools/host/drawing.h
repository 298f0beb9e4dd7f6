// Small additions to Cairo: owning pointers, rounded boxes and blur.
#pragma once

#include <cairo.h>

#include <memory>

#include "orvane/draw_records.h"

namespace host {

template <auto Destroy>
struct DestroyWith {
    void operator()(auto* object) const { Destroy(object); }
};
template <typename T, auto Destroy>
using Owned = std::unique_ptr<T, DestroyWith<Destroy>>;

using Surface = Owned<cairo_surface_t, cairo_surface_destroy>;
using Context = Owned<cairo_t, cairo_destroy>;

// Restores the context's state at the end of the scope.
class SavedState {
public:
    explicit SavedState(cairo_t* cr) : cr_(cr) { cairo_save(cr_); }
    ~SavedState() { cairo_restore(cr_); }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    cairo_t* cr_;
};

// Cairo stops drawing for good once it is handed a matrix that is not.
bool is_invertible(cairo_matrix_t matrix);

void set_color(cairo_t* cr, OvColor color);

// Sets the line width, and the dashes of a dotted or dashed OvLineStyle.
void set_pen(cairo_t* cr, double width, uint32_t style);

void add_rounded_rect(cairo_t* cr, const OvRect& rect, const OvRadii& radii);

// Fills and clears the current path, blurred as by a CSS blur radius.
void fill_blurred(cairo_t* cr, double blur);

}  // namespace host
