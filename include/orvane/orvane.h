/* Orvane's C interface: everything a host calls. docs/embedding.md shows it in use.
 *
 * Call every function on the thread that called OvInitPlugin: on another, one logs an error at
 * OV_LOG_ERROR that names it and does nothing, returning zero, false or null (OvOnKeyBoardInput
 * OV_TEXT_INPUT_NO_PAGE). OvGetVersion, OvGetUserAgent, OvLoadFile and OvUnloadFile take any thread,
 * and OvDispatchCallback the one of the request_load_sync that it answers. Texts are NUL-terminated
 * UTF-8, null counts as empty, and arguments are copied before the call returns. A function that takes
 * a window does nothing, and returns zero, false or null, when the window is null or lacks the page it
 * needs. */
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "api.h"
#include "draw_records.h"
#include "host_callbacks.h"
#include "vector_callbacks.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OvWindow OvWindow;

/* ---- The plug-in ---- */

/* Both texts are static, and may be asked for before OvInitPlugin. The plug-in's version, "1.9.13", is
 * not the one in the user agent, which reads "Orvane/0.4.0 Windows" on every system. Pages read the user
 * agent as navigator.userAgent, and HTTP requests send it until the page sets navigator.userAgent. */
OV_API const char* OvGetVersion(void);
OV_API const char* OvGetUserAgent(void);

/* Starts the engine. The table is copied. Caches go under `writable_path`; empty means the current
 * directory. A table that lacks an entry which must be set is refused: each missing one is logged by
 * name at OV_LOG_ERROR, through its log_message when it has one and otherwise to standard error, and the
 * engine does not start. Until a table is accepted, and after OvShutdownPlugin, every other function
 * but the two above does nothing and returns zero, false or null, as for a null window. */
OV_API void OvInitPlugin(const OvHostCallbacks* callbacks, const char* writable_path);
/* Stops the worker threads and frees the engine. Destroy every window first. */
OV_API void OvShutdownPlugin(void);
/* Once per frame, before the windows: finishes loads, runs timers and polls the network. Timers follow the
 * wall clock; `dt`, in seconds, is what pages read as external.frameTime. */
OV_API void OvTickPlugin(float dt);

OV_API void OvEnterBackground(void);
OV_API void OvEnterForeground(void);

OV_API void OvSetHttpCacheEnable(bool enable);
/* Whether ".map" files beside modules are used to rewrite the stacks of script errors. */
OV_API void OvUseSourceMap(bool enable);
/* Registers the canvas renderer for the windows created afterwards; without it canvases stay blank.
 * Nothing but canvas elements uses it: a host whose pages have none may leave it out. */
OV_API void OvInitVG(OvVectorFlush flush, OvVectorCreateTexture create_texture,
                     OvVectorUpdateTexture update_texture, OvVectorDeleteTexture delete_texture,
                     OvVectorTextureSize texture_size, OvVectorTextGeometry text_geometry);
/* Four values that the engine hands to the video module as its file delegate, unless `a` is null. */
OV_API void OvInitVideoDelegate(void* a, void* b, void* c, void* d);

/* Frame marks and zones of the host's own, for an installed profiler. */
OV_API void OvFrameStart(void);
OV_API void OvBeginProfile(const char* name);
OV_API void OvEndProfile(void);

/* ---- Windows and pages ---- */

/* `window_id` names the window in callbacks. It must be unique and not 0, which owns shared assets.
 * Nothing checks it: a second window with an id in use is made all the same, whatever the engine
 * looks up by id then finds the older window (a child page's opener, the referer of requests), and the
 * two share one table of images. No function finds a window by its id; the host keeps that map. */
OV_API OvWindow* OvCreateWindow(uint32_t window_id);
/* Closes the page and returns all of the window's host memory: at once, or, from inside a callback, when
 * the outermost export returns (host_callbacks.h). Callbacks for the window may still come until then;
 * once it has returned the handle is gone and must not be passed again. */
OV_API void OvDestroyWindow(OvWindow* window);

/* The size of the pages loaded from now on. Without it a page is 0 by 0: innerWidth and innerHeight
 * read 0, and the body is only as large as its padding and borders. These four take sizes in pixels up
 * to 32768: a larger one, such as -1 passed as unsigned, is refused with an error at OV_LOG_ERROR, and
 * what was set before stays. */
OV_API void OvSetResolution(OvWindow* window, uint32_t width, uint32_t height);
/* Resizes the current page only. */
OV_API void OvUpdateResolution(OvWindow* window, uint32_t width, uint32_t height);
/* What the current page reads as screen.width and screen.height. */
OV_API void OvSetScreenSize(OvWindow* window, uint32_t width, uint32_t height);
OV_API void OvSetDefaultFont(OvWindow* window, const char* name, uint32_t size);
/* Makes the page ask for character widths again. */
OV_API void OvInvalidateFontCharCache(OvWindow* window);

/* Closes the current page and starts loading another; the page_loaded callback reports the end. From
 * inside a callback, both loads take effect when the outermost export returns (host_callbacks.h).
 * The engine fetches http:// and https:// addresses and decodes data: ones. Every other address is
 * offered to the host (request_load, then request_load_sync and load_file), and then read from disk
 * when it is a file:// address or an absolute path: a relative path without "file://" is served by the
 * host or not at all. */
OV_API void OvLoadUrl(OvWindow* window, const char* url);
/* Replaces the page at once with HTML text or a compiled document; page_loaded is not called. */
OV_API void OvLoadPageFromData(OvWindow* window, const uint8_t* data, int32_t size, const char* url);

/* Once per frame: scripts, styles, animations and layout. `dt`, in seconds, advances CSS animations and
 * transitions. */
OV_API void OvUpdateWindow(OvWindow* window, float dt);
/* Paints the page and calls submit_frame, unless the frame has already repeated five times, or a style
 * sheet that the page's head links has neither arrived nor failed: such a page submits nothing, for 60
 * paints at most, so that its first frame is styled. */
OV_API void OvPaintWindow(OvWindow* window);
/* Has the next five frames submitted even though they repeat: how a host gets the records of an
 * unchanged page again. A page still waiting for its head's style sheets submits nothing yet. */
OV_API void OvRepaint(OvWindow* window);

OV_API OvWindowInfo* OvGetWindowInfo(OvWindow* window);
/* Fills the memory counters of the window's OvWindowInfo. */
OV_API void OvUpdateMemory(OvWindow* window);

/* ---- Script ---- */

/* Writes the page's JSRuntime* to vm[0] and its JSContext* to vm[1]; both die with the page. */
OV_API bool OvGetWindowVM(OvWindow* window, void** vm);

/* Runs script in the page. `name` is its file name in error reports; `ignored` has no effect. Called from
 * script_created, it runs before the page's own scripts. */
OV_API void OvDoString(OvWindow* window, const char* code, const char* name, bool ignored);
/* The same for a buffer of script text or compiled script. */
OV_API void OvDoBuffer(OvWindow* window, const uint8_t* data, int32_t length, const char* name, bool ignored);

/* Fires "message" at the page's `external` object. */
OV_API void OvSendMessage(OvWindow* window, const char* message);
/* Calls the page's global function onRPCMessage with the text. */
OV_API void OvOnRpcMessage(OvWindow* window, const char* text);
/* Calls external.onVelkorMessage with the parsed JSON, which must be an object or an array. */
OV_API void OvOnVelkorMessage(OvWindow* window, const char* json);
/* The same for `length` bytes; 0 means up to the NUL. */
OV_API void OvOnVelkorData(OvWindow* window, const char* json, int32_t length);

/* Sets the global `name` to a new empty object. It lasts as long as the page. */
OV_API void OvCreateScriptGlobal(OvWindow* window, const char* name);
/* These read and write globalThis[object][property]. A number reads 0 for a missing object and NaN for a
 * missing property, a boolean false, and a string null for a missing object and "undefined" for a missing
 * property. A page's top-level let, const and class, and everything declared in a module, are not
 * properties of globalThis and read as missing: what the host reads is made with `var` in a classic
 * script or with `globalThis.name = ...`. */
OV_API float OvGetScriptGlobalNumber(OvWindow* window, const char* object, const char* property);
OV_API void OvSetScriptGlobalNumber(OvWindow* window, const char* object, const char* property, float value);
/* The text stays the engine's, and is valid until the next OvUpdateWindow of any window. */
OV_API const char* OvGetScriptGlobalString(OvWindow* window, const char* object, const char* property);
OV_API void OvSetScriptGlobalString(OvWindow* window, const char* object, const char* property,
                                    const char* value);
OV_API bool OvGetScriptGlobalBoolean(OvWindow* window, const char* object, const char* property);
OV_API void OvSetScriptGlobalBoolean(OvWindow* window, const char* object, const char* property, bool value);

/* ---- Input. Events are dispatched inside the call; true means that the page handled it. ---- */

enum { OV_BUTTON_PRIMARY = 1 };

/* The pointer is at (x, y) in page pixels; the bits of `buttons` went down, or up when `down` is false.
 * A plain move passes `buttons` 0, and `down` then changes nothing: the engine keeps which buttons are
 * held. Every call moves the pointer first, so a press and a release at one point click without a move
 * before them. */
OV_API bool OvOnMouseEvent(OvWindow* window, int32_t x, int32_t y, int32_t wheel_vertical,
                           int32_t wheel_horizontal, uint32_t buttons, bool down);

typedef enum OvTouchPhase {
    OV_TOUCH_BEGAN,
    OV_TOUCH_MOVED,
    OV_TOUCH_STATIONARY,
    OV_TOUCH_ENDED,
    OV_TOUCH_CANCELLED
} OvTouchPhase;

/* Reports one of up to ten touch points. The others count again with their last phase, so report a
 * resting finger as stationary. Touches neither click nor scroll. */
OV_API bool OvOnTouchEvent(OvWindow* window, int32_t x, int32_t y, uint32_t touch_id, int32_t phase);

/* Each modifier has two bits, for its left and its right key. */
enum {
    OV_MODIFIER_ALT = 0x03,
    OV_MODIFIER_CONTROL = 0x0C,
    OV_MODIFIER_SHIFT = 0x30,
    OV_MODIFIER_META = 0xC0
};

OV_API bool OvOnKeyEvent(OvWindow* window, uint32_t key_code, uint8_t modifiers, bool down);

typedef enum OvTextInputResult {
    OV_TEXT_INPUT_OK = 0,
    OV_TEXT_INPUT_NO_PAGE = -988,
    OV_TEXT_INPUT_NO_DOCUMENT = -994,
    OV_TEXT_INPUT_NO_TARGET = -999
} OvTextInputResult;

/* Text for the element that show_input_method was last accepted for. Without `commit` the text is
 * typed at the caret, and with `replace` takes the place of the whole value. With `commit`
 * it becomes the whole value too, and `is_final` then ends the editing. Returns an OvTextInputResult. */
OV_API int32_t OvOnKeyBoardInput(OvWindow* window, const char* text, bool commit, bool is_final,
                                 bool replace);

/* Reports of these "buttons" carry the stick's position, which scrolls the page. */
enum { OV_GAMEPAD_STICK_X = 228, OV_GAMEPAD_STICK_Y = 229 };

OV_API void OvOnGamepadConnected(int32_t index, const char* id);
OV_API void OvOnGamepadDisconnected(int32_t index);
OV_API bool OvOnGamepadEvent(OvWindow* window, uint32_t button, uint32_t gamepad_index, float value,
                             bool down);

/* ---- Resources ---- */

/* Answers request_load, or request_load_sync on the thread that called it, with the two ids that it was
 * given. A non-zero `error_code`
 * fails the load and `data` is not read. An answer that no request waits for is ignored. */
OV_API void OvDispatchCallback(uint32_t loader_id, uint32_t request_id, int32_t error_code,
                               const OvHostBuffer* data);

/* Answers mount_attachment; only the first answer counts. */
OV_API void OvOnSlotAttachmentMounted(OvWindow* window, int32_t attachment_id, bool mounted);
/* The id of the attachment that the slot element with this id attribute holds, or 0. */
OV_API uint32_t OvGetAttachmentHandleById(OvWindow* window, const char* element_id);
/* An image that is_external_image claimed is ready, or has failed. Takes effect in the next tick. */
OV_API void OvConfirmExternalImage(uint32_t window_id, const char* url, void* ignored, bool ok);

/* Reads a whole file into `out` and returns 1, or returns 0. Give out->data to OvUnloadFile. Both take
 * any thread. */
OV_API int32_t OvLoadFile(const char* path, OvHostBuffer* out);
/* Frees a buffer that OvLoadFile gave and returns true. Any other pointer, null, or a buffer already
 * freed is left alone and gives false. */
OV_API bool OvUnloadFile(void* data);

#ifdef __cplusplus
}
#endif
