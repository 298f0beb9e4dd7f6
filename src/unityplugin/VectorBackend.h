// The renderer under the vector library: it collects each canvas frame's calls, vertices and shader values in
// an OvVectorBackend record and hands that to the host in one call when the frame ends. Textures and text
// geometry belong to the host. Host thread only.
#pragma once

#include <cstdint>

#include "orvane/vector_callbacks.h"

struct NVGcontext;

namespace orvane::unityPlugin {

// Null when the host gives no font-atlas texture, which is also the case before OvInitVG.
NVGcontext* create_vector_backend();
// Deletes the font atlas through the host, then the record and its arrays. Null does nothing.
void delete_vector_backend(NVGcontext* context);

// Draws `text` (zero-terminated) with the glyph triangles that `geometry` writes, filled with the current
// fill paint. Returns x when no room for the vertices can be had, else 0.
float draw_text_geometry(NVGcontext* context, float x, float y, const char* text, OvVectorTextParams& params,
                         OvVectorTextGeometry geometry);

// A stack of scissor rectangles per context; each push replaces the current scissor.
void push_scissor(NVGcontext* context, float x, float y, float width, float height);
void pop_scissor(NVGcontext* context);

// The host's number for each of the vector library's blend factors; 11 for none.
int32_t host_blend_code(int factor);

}  // namespace orvane::unityPlugin
