// Draws a frame with Cairo.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "Font.h"
#include "Frame.h"
#include "Texture.h"

namespace host {

// Stands for an object of the game's in a slot.
struct Attachment {
    std::string name;
    std::unique_ptr<Font> label_font;
    bool mounted = false;
};

// What the handles in draw records stand for.
struct Resources {
    std::map<int32_t, std::unique_ptr<Font>> fonts;
    std::map<uint32_t, Texture> textures;
    std::map<uint32_t, Attachment> attachments;

    // Null for an id that is not one.
    Texture* find_texture(uint32_t id) {
        const auto found = textures.find(id);
        return found == textures.end() ? nullptr : &found->second;
    }
};

class Painter {
public:
    Painter(cairo_t* cr, const Resources& resources);

    void paint(const Frame& frame);

private:
    // Makes the record's matrix the current one. False when it is singular, so that nothing would show.
    bool place(const OvMatrix& matrix);
    void push(const OvMatrix& matrix);

    void run(const OvPushGroupBuffer& group, const Command& command);
    void run(const OvPushClipBuffer& clip, const Command& command);
    void run(const OvPushSlotCmd& slot, const Command& command);
    void run(const OvPopBuffer&, const Command& command);
    void run(const OvDrawTextShadowBuffer& shadow, const Command& command);
    void run(const OvDrawTextBuffer& text, const Command& command);
    template <typename Record>
    void run(const Record& record, const Command&) {
        const SavedState saved(cr_);
        if (place(record.matrix)) draw(record);
    }

    void draw(const OvDrawRectBuffer& rect);
    void draw(const OvDrawLineBuffer& line);
    void draw(const OvDrawBoxShadowBuffer& shadow);
    void draw(const OvDrawBorderBuffer& border);
    void draw(const OvDrawImageBuffer& image);
    void draw(const Attachment& attachment, const OvRect& box);

    cairo_matrix_t in_current_frame(const OvMatrix& matrix) const;

    cairo_t* cr_;
    const Resources& resources_;
    // From each open group, layer, clip and slot to the surface.
    std::vector<cairo_matrix_t> frames_;
    // Waits for the text whose glyphs it shadows.
    const OvDrawTextShadowBuffer* text_shadow_ = nullptr;
};

}  // namespace host
