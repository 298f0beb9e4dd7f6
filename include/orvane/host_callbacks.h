/* The services a host gives the engine: one table of functions, handed to OvInitPlugin.
 *
 * Every entry must be set unless it is marked optional, and must stay callable until
 * OvShutdownPlugin returns. The optional ones are log_message, window_notify, is_external_image,
 * mount_attachment, release_attachment, script_error and request_load_sync; OvInitPlugin refuses a
 * table that lacks any other, and logs the name of each one missing. Entries are called on the host's thread,
 * from inside an export, unless they are marked "any thread". Texts are NUL-terminated UTF-8; texts and
 * pixels belong to the engine and are valid only during the call. `window_id` is the id given to
 * OvCreateWindow.
 *
 * Any callback made for a window may destroy it with OvDestroyWindow or give it another page with
 * OvLoadUrl or OvLoadPageFromData. The request takes effect when the outermost export returns, after
 * what the engine was doing, and several take effect in the order they were made. Until then the page
 * stays whole: the script that caused the callback runs to its end with its page, and callbacks for the
 * window may still come, though submit_frame no longer once it is to be destroyed. What the old page
 * started, its timers and a page that it was navigating to, never runs.
 *
 * Beside each entry, "From:" names the exports inside which it comes, with two groups of them:
 * - SCRIPT, every export that may run the page's script: OvTickPlugin (timers, animation frames,
 *   network events, and the pages, sheets, scripts and images that have arrived), OvUpdateWindow (the
 *   page's scripts, promise jobs, load and other events), the input exports, OvOnGamepadDisconnected,
 *   OvEnterBackground, OvEnterForeground, OvOnSlotAttachmentMounted, OvSendMessage, OvOnRpcMessage,
 *   OvOnVelkorMessage, OvOnVelkorData, OvDoString, OvDoBuffer, the script-global getters and setters (a
 *   getter or setter in script), and the CLOSING exports;
 * - CLOSING, the exports that close a page, whose unload handlers run: OvLoadUrl, OvLoadPageFromData,
 *   OvDestroyWindow, and OvTickPlugin, where the page that a page navigated to replaces it.
 * What OvLoadUrl, OvLoadPageFromData and OvDestroyWindow make comes, when the host calls them from
 * inside a callback, from the outermost export as it returns. OvDispatchCallback makes no callback:
 * what an answer sets off comes in the next OvTickPlugin. */
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "draw_records.h"

/* Bytes that cross the boundary; whoever fills the record owns them. */
typedef struct OvHostBuffer {
    void* data;
    uint32_t size;
} OvHostBuffer;

typedef enum OvLogChannel { OV_CHANNEL_ENGINE, OV_CHANNEL_SCRIPT } OvLogChannel;
typedef enum OvLogLevel { OV_LOG_INFO, OV_LOG_DETAIL, OV_LOG_WARNING, OV_LOG_ERROR } OvLogLevel;

enum { OV_DECORATION_UNDERLINE = 1, OV_DECORATION_LINE_THROUGH = 2, OV_DECORATION_OVERLINE = 4 };

/* In pixels. */
typedef struct OvFontMetrics {
    int16_t height;   /* of one line */
    int16_t baseline; /* from the top of the line */
    int16_t descent;  /* either sign */
    uint8_t padding[10];
} OvFontMetrics;

typedef enum OvTextureFormat {
    OV_TEXTURE_RGBA8,
    OV_TEXTURE_RGB8,
    OV_TEXTURE_ETC2_RGB8,
    OV_TEXTURE_ETC2_RGBA8,
    OV_TEXTURE_BC1,
    OV_TEXTURE_BC3,
    OV_TEXTURE_BC7,
    OV_TEXTURE_ASTC_4X4,
    OV_TEXTURE_ASTC_5X5,
    OV_TEXTURE_ASTC_6X6,
    OV_TEXTURE_ASTC_8X8,
    OV_TEXTURE_ASTC_10X10,
    OV_TEXTURE_ASTC_12X12
} OvTextureFormat;

/* Flags of create_texture. The pixels are the engine's whatever the flags, and valid only during the
 * call: copy them there, and never free them. OV_TEXTURE_ENGINE_FREES_PIXELS says that they were made
 * for this upload alone and are freed as soon as create_texture returns; without it they belong to an
 * image that the engine keeps a while longer. */
enum {
    OV_TEXTURE_ENGINE_FREES_PIXELS = 1,
    OV_TEXTURE_STILL = 2, /* update_texture will not be called */
    OV_TEXTURE_PREMULTIPLIED = 4
};

/* What the host can do. The switches are 0 or 1. */
typedef struct OvCapabilities {
    uint32_t texture_formats; /* bit n: OvTextureFormat n is taken as it is */
    uint8_t paint_throttling; /* pages may skip frames with window.repaintInterval */
    uint8_t letter_spacing;   /* the host applies OvDrawTextBuffer.letter_spacing itself */
    uint8_t text_shaping;     /* the host shapes and orders complex scripts itself */
    uint8_t padding_a[2];
    uint8_t premultiply;        /* images may be premultiplied before upload */
    uint8_t premultiply_linear; /* ... and that must be done in linear light */
    uint8_t padding_b;
} OvCapabilities;

typedef enum OvKeyboardType {
    OV_KEYBOARD_TEXT,
    OV_KEYBOARD_NUMBER,
    OV_KEYBOARD_PASSWORD,
    OV_KEYBOARD_MULTILINE
} OvKeyboardType;

typedef struct OvHostCallbacks {
    /* Memory for draw records and OvWindowInfo, aligned to 8 bytes. It must not fail: the engine
     * ends the process when it returns null. From: OvCreateWindow, OvPaintWindow; host_free from
     * OvDestroyWindow. */
    void* (*host_alloc)(uint32_t size);
    void (*host_free)(void* block);

    /* Any thread. Reads a resource at once: fill `buffer`, or leave its data null when there is no
     * such resource; data with size 0 is an empty file. Only `buffer` decides: the result is not read,
     * and only comes back as `token` in unload_file. `url` is the text that request_load was offered.
     * From: a worker, or, for a module that script imports, SCRIPT. */
    int32_t (*load_file)(uint32_t window_id, const char* url, OvHostBuffer* buffer);
    /* Any thread. The engine has copied the bytes that load_file gave; free them here. Not called when
     * load_file left the data null. From: wherever load_file came. */
    void (*unload_file)(uint32_t window_id, const char* url, int32_t token, OvHostBuffer* buffer);
    /* Offers a load to the host. True promises one OvDispatchCallback with the two ids as they came:
     * `loader_id` names the engine's loader, the same for every request while the plug-in runs but not a
     * fixed number, and an answer under another one is ignored. A promise never kept holds the page's
     * `load` event for good. After false
     * the engine tries request_load_sync, load_file and then the file system. A page comes here as
     * OvLoadUrl was given it, and its sheets, scripts and images resolved against that (a page given
     * as an absolute path asks for "file://" ones); http://, https:// and data: addresses never do.
     * Modules, imported either way, and source maps go straight to request_load_sync and load_file. A
     * load that fails, unanswered or answered with an error code, is offered four times in all, each
     * under a new request id, before it fails. From: OvLoadUrl (the page), OvLoadPageFromData and SCRIPT
     * (what a page asks for, a page that it navigates to, and the offers again). */
    bool (*request_load)(uint32_t window_id, uint32_t loader_id, uint32_t request_id, const char* url);

    /* Optional; any thread. One message, which may span lines; see OvLogChannel and OvLogLevel. Without
     * it the engine's log goes nowhere. From: any export, OvInitPlugin included, and the workers. */
    void (*log_message)(int32_t channel, int32_t level, const char* text);
    /* A CSS length in pt, in, cm or mm, as a whole number of points (72 to the inch), in the page's
     * pixels, those of OvSetResolution. Which density is the host's choice, the same for every window:
     * CSS draws a pixel as 1/96 inch, so a host that shows a page pixel as a CSS pixel returns
     * points * 96 / 72. From: wherever create_font comes. */
    int32_t (*points_to_pixels)(int32_t points);

    /* The page called external.sendMessage. From: SCRIPT, as for every entry below that script causes. */
    void (*external_message)(uint32_t window_id, const char* text);
    /* The page called external.luaRPCPost. */
    void (*rpc_post)(const char* text);

    /* Makes a font and fills `metrics`, in pixels: `height`, that of one line (CSS line-height may make a
     * line taller); `baseline`, from the top of the line to the baseline, where text is drawn; `descent`,
     * how far glyphs reach below the baseline, either sign, which places underlines. They arrive as height 1
     * and the rest 0, so a host that fills nothing gets lines one pixel high, each on top of the last, with
     * the baseline at their top. `face` is the page's font-family text as
     * written, quotes and list included, or the default font's name. `size` is in pixels, `weight` as in CSS.
     * Returns a handle, or 0 when there is no font and text is not to be drawn: the engine then lays out such
     * text, outside form fields, as `size` pixels a byte. From: OvTickPlugin and OvLoadPageFromData (a page
     * is built), OvUpdateWindow (styles and layout) and SCRIPT (a script that changes styles or reads the
     * layout), as for text_width and char_width. */
    int32_t (*create_font)(uint32_t window_id, const char* face, uint32_t size, uint32_t weight,
                           uint32_t decoration, uint32_t italic, OvFontMetrics* metrics);
    /* From: CLOSING. */
    void (*delete_font)(uint32_t window_id, int32_t font);
    /* The width of a run of text, in pixels. `length` counts the bytes of `text`, which also ends in a
     * NUL. Only text that holds Arabic, shaped and ordered as it will be drawn, and the text of a
     * canvas's measureText come here: everything else is measured one character at a time with
     * char_width. `hash` depends on the text alone, so that widths can be cached by it. */
    float (*text_width)(uint32_t window_id, const char* text, uint32_t length, uint32_t hash, int32_t font);

    /* The engine chooses `texture_id`; it is unique in the process. `format` is an OvTextureFormat.
     * From: OvTickPlugin (a decoded image) and OvPaintWindow (the first frame of a Lottie animation or
     * of a video). */
    void (*create_texture)(uint32_t window_id, const char* name, uint32_t texture_id, uint32_t width,
                           uint32_t height, uint32_t flags, uint32_t format, const void* pixels,
                           uint32_t size);
    /* Write the width to size[0] and the height to size[1], in pixels: those that create_texture gave,
     * or, for an image that is_external_image claimed, those of the host's own texture. They become the
     * image's natural size, which lays out an `img` that CSS gives no size; left unwritten, the last
     * answer stands, 0 by 0 at first. Asked when an image has loaded, from OvTickPlugin; for a
     * background, a border image, a slot's placeholder or a video's poster as they are painted, from
     * OvPaintWindow; and for an image that a canvas draws, from SCRIPT. */
    void (*get_texture_size)(uint32_t window_id, uint32_t texture_id, int32_t* size);
    /* Replaces all pixels of a texture, keeping its size and format. `flags` is 0. From: OvPaintWindow
     * (the next frames of a Lottie animation or of a video). */
    void (*update_texture)(uint32_t window_id, uint32_t texture_id, uint32_t flags, const void* pixels,
                           int32_t size);
    /* From: CLOSING and SCRIPT (images that the page no longer holds, external.assetsGC). It may name a
     * texture that create_texture never made, for an image that was still loading: ignore an id you do
     * not know. */
    void (*release_texture)(uint32_t window_id, uint32_t texture_id);

    /* A frame is ready in the window's OvWindowInfo. Draw or copy it before returning: a frame that
     * keeps repeating is submitted six times and then no more, until OvRepaint. Before a window's first
     * page has arrived, up to five frames come with command_count 0. A new page's first frame
     * comes once the style sheets that its head links have arrived or failed (60 paints at most). From:
     * OvPaintWindow. */
    void (*submit_frame)(uint32_t window_id);

    /* The page called external.showModal. */
    void (*show_modal)(uint32_t window_id, bool modal);

    /* A text element wants the host's text input (OvKeyboardType); true when it is shown. What the
     * player types then goes to OvOnKeyBoardInput. */
    bool (*show_input_method)(uint32_t window_id, uint32_t keyboard_type, const char* text,
                              const char* placeholder, uint32_t selection_start, uint32_t selection_end,
                              const OvRect* input_rect);
    /* True when the text input is hidden. */
    bool (*hide_input_method)(uint32_t window_id);
    /* `cursor` is a CSS cursor keyword. From: OvOnMouseEvent, when the element under the pointer
     * changes, and at times on a press or release over the same element: a repeat of the last cursor is
     * no change; and SCRIPT, when the page calls external.changeOverElement. */
    void (*set_cursor)(uint32_t window_id, const char* cursor);

    /* A page's global object exists and none of its scripts has run: the time to add script globals,
     * and script with OvDoString. It comes for the error page of a failed load too, whose `load` event
     * then fires as well. A load by URL always gives script_created first and then page_loaded, whose
     * code tells the two apart, before that `load` event, unless the host replaces or destroys the
     * page from inside this call: then no page_loaded comes for it. From: OvTickPlugin (a load by URL
     * or a navigation) and OvLoadPageFromData. */
    void (*script_created)(uint32_t window_id);
    /* A load by URL has ended; `code` is 0, or the failure's code while an error page is shown, which
     * never says that it is ready. The page's sheets and scripts are still on their way and none of its
     * scripts has run: its `load` handler is the place to tell the host that it is ready. It comes after a
     * time, not after a number of frames: a host that waits for it counts by the clock. From:
     * OvTickPlugin. */
    void (*page_loaded)(uint32_t window_id, const char* url, int32_t code);
    /* The page called window.open, or followed a link to "_system". To open a child page, create a
     * window, start its load and return its id; otherwise return 0. */
    int64_t (*open_url)(uint32_t window_id, const char* url);
    /* Optional: never called by this version of the engine. */
    int64_t (*window_notify)(uint32_t window_id);

    /* The page called the method of that name on `external` or on `window`. */
    void (*set_window_pass)(uint32_t window_id, uint32_t pass);
    void (*set_window_priority)(uint32_t window_id, int32_t priority);
    void (*close_window)(uint32_t window_id);
    void (*alert)(uint32_t window_id, const char* text);
    bool (*confirm)(uint32_t window_id, const char* text);
    void (*move_by)(uint32_t window_id, int32_t dx, int32_t dy);
    void (*move_to)(uint32_t window_id, int32_t x, int32_t y);
    void (*resize_by)(uint32_t window_id, int32_t dw, int32_t dh);
    void (*resize_to)(uint32_t window_id, int32_t width, int32_t height);
    void (*scroll_by)(uint32_t window_id, int32_t dx, int32_t dy);
    void (*scroll_to)(uint32_t window_id, int32_t x, int32_t y);

    /* Optional. True when the host makes this image's texture itself, under `texture_id`; it then
     * calls OvConfirmExternalImage. CSS gradients are drawn only by hosts that claim them here. From:
     * wherever an image is asked for: OvTickPlugin, OvLoadPageFromData and SCRIPT. */
    bool (*is_external_image)(uint32_t window_id, const char* name, uint32_t texture_id);
    /* Optional. A slot element wants the host's object `name`; answer with OvOnSlotAttachmentMounted.
     * From: OvTickPlugin, OvLoadPageFromData and SCRIPT. */
    void (*mount_attachment)(uint32_t window_id, uint32_t attachment_id, const char* name);
    /* Optional. From: CLOSING and SCRIPT. */
    void (*release_attachment)(uint32_t window_id, uint32_t attachment_id);

    /* The advance of one code point, in pixels. A width of 0 is not kept: it is asked for again each
     * time. */
    float (*char_width)(uint32_t window_id, uint32_t code_point, int32_t font);

    /* Optional. An uncaught script error; `has_source` is 0 when the text mentions "jsbytecode". */
    void (*script_error)(uint32_t window_id, uint32_t has_source, const char* text);
    /* Called for each new page; set the fields that apply. From: OvLoadUrl, OvLoadPageFromData, and
     * OvTickPlugin for a window.open that replaces the page. */
    void (*query_texture_formats)(OvCapabilities* capabilities);
    /* A page's script state is about to be destroyed. From: CLOSING. */
    void (*script_destroyed)(uint32_t window_id);

    /* Encodes a canvas's render target as a data URL, which stays the host's until free_data_url. */
    const char* (*to_data_url)(uint32_t window_id, uint32_t render_target, const char* mime_type);
    void (*free_data_url)(uint32_t window_id, uint32_t render_target, const char* data_url);

    /* The clipboard's text or null; either comes back in free_clipboard_text. */
    const char* (*get_clipboard_text)(void);
    void (*free_clipboard_text)(const char* text);
    void (*set_clipboard_text)(const char* text);

    /* Optional; any thread. Answer with OvDispatchCallback on this thread before returning true;
     * false falls back to load_file. From: as load_file. */
    bool (*request_load_sync)(uint32_t window_id, const char* url, uint32_t loader_id, uint32_t request_id);
} OvHostCallbacks;
