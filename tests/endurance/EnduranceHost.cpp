/*
 * Plays the host to the engine and keeps books on what passes between them: a callback that hands
 * something out records it in a map and adds to a counter, and the matching release must find it
 * there before the live count goes down. The callbacks are plain functions without state, so they
 * reach the books through a static pointer, which the constructor sets before it starts the engine
 * and the destructor clears after stopping it. In the other direction the host drives one main
 * window and at most one child through the C interface. Its handles are cleared before the windows
 * are destroyed, so a callback from a dying window finds none.
 */
#include "EnduranceHost.h"

#include <utility>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "support/QuietCallbacks.h"

namespace orvane::endurance {
namespace {

// load_file serves only addresses that start with this, and the keys of the file map carry it too.
constexpr std::string_view kScheme = "unity://endurance/";

// Dereferences the static pointer, so it is valid only between the constructor's first line and
// the end of the destructor's shutdown.
EnduranceHost& host() {
    return EnduranceHost::current();
}

// Prints the first ten cases and goes on counting after them: the eleventh reads 10 and stays
// silent, yet still raises the count that the run checks. It takes no lock, because unload_file
// calls it with the worker lock held and a std::mutex cannot be locked twice by one thread.
void unknown_release(const char* what, int64_t id) {
    if (host().mutable_counts().unknown_releases++ < 10)
        std::fprintf(stderr, "released without being made: %s %lld\n", what, static_cast<long long>(id));
}

// Every character is half the font's size wide, so at size 16 it advances by 8. An unknown font
// gives 0. Both text_width and char_width use this, which keeps a text as wide as the sum of its
// characters.
float advance(int32_t font) {
    const auto size = host().font_sizes().find(font);
    return size == host().font_sizes().end() ? 0.0f : static_cast<float>(size->second) / 2;
}

void* host_alloc(uint32_t size) {
    // malloc(0) may return null, which host_free ignores, and the block would then count as live
    // for good. The map still records the size asked for, 0, so that the byte total comes out
    // even.
    void* block = std::malloc(size ? size : 1);
    host().blocks()[block] = size;
    host().mutable_counts().blocks.add();
    host().mutable_counts().block_bytes += size;
    return block;
}

void host_free(void* block) {
    if (!block) return;
    const auto found = host().blocks().find(block);
    if (found == host().blocks().end()) {
        unknown_release("host memory", reinterpret_cast<intptr_t>(block));
        // An address that is not in the map is only reported. Passing it to free would corrupt the
        // very heap that the run measures.
        return;
    }
    // The size is read before the erase, which invalidates `found`.
    host().mutable_counts().block_bytes -= found->second;
    host().mutable_counts().blocks.remove();
    host().blocks().erase(found);
    std::free(block);
}

// Returns a token above 0, or 0 when the host does not serve the address.
int32_t load_file(uint32_t, const char* url, OvHostBuffer* buffer) {
    const std::string_view address(url ? url : "");
    if (!address.starts_with(kScheme)) return 0;
    const std::string& bytes = host().file(std::string(address));
    // An unknown address and a file without content look the same here, and both are refused.
    if (bytes.empty()) return 0;
    // Held from the choice of the token to the count, so that two workers cannot take the same
    // token.
    const std::lock_guard lock(host().worker_lock());
    // `made` only grows, so a token is not used again after its file is unloaded: the first load
    // gets 1, and the next gets 2 even if file 1 is already back.
    const auto token = static_cast<int32_t>(host().counts().files.made + 1);
    // The engine reads from this copy, not from the page's file map. A std::map does not move its
    // elements, so the pointer stays valid while other files come and go, until unload_file erases
    // this entry.
    auto& copy = host().loaded_files()[token] = bytes;
    buffer->data = copy.data();
    buffer->size = static_cast<uint32_t>(copy.size());
    host().mutable_counts().files.add();
    return token;
}

void unload_file(uint32_t, const char*, int32_t token, OvHostBuffer* buffer) {
    const std::lock_guard lock(host().worker_lock());
    const auto found = host().loaded_files().find(token);
    // The token and the data pointer must both match, so a buffer returned under another file's
    // token is reported. The order of the tests keeps the end iterator from being dereferenced.
    if (found == host().loaded_files().end() || found->second.data() != buffer->data) {
        unknown_release("file", token);
        return;
    }
    host().loaded_files().erase(found);
    host().mutable_counts().files.remove();
}

void log_message(int32_t, int32_t level, const char* text) {
    // Warnings and anything above them are counted as warnings; script errors arrive through
    // script_error and have a count of their own.
    if (level >= OV_LOG_WARNING) host().note_problem(text);
}

int32_t create_font(uint32_t, const char*, uint32_t size, uint32_t, uint32_t, uint32_t,
                    OvFontMetrics* metrics) {
    // A size of 16 gives a height of 16 and a descent of 3, which leaves 13 above the baseline.
    // Taking that part by subtraction makes the two add up to the height whatever the rounding.
    const auto height = static_cast<int16_t>(size), descent = static_cast<int16_t>(size / 5);
    *metrics = {height, static_cast<int16_t>(height - descent), descent, {}};
    // Fonts and canvas textures draw from one sequence that starts at 1, so an id of one kind
    // released as the other is not found and gets reported.
    const int32_t font = host().next_handle();
    host().font_sizes()[font] = size;
    host().mutable_counts().fonts.add();
    return font;
}

void delete_font(uint32_t, int32_t font) {
    if (host().font_sizes().erase(font) == 0) {
        unknown_release("font", font);
        return;
    }
    host().mutable_counts().fonts.remove();
}

float text_width(uint32_t, const char* text, uint32_t length, uint32_t, int32_t font) {
    uint32_t characters = 0;
    // Counts the bytes that start a UTF-8 character and skips continuation bytes, which have the
    // form 10xxxxxx. "\xc3\xa9t\xc3\xa9" is five bytes but three characters, 24 wide in a font of
    // size 16.
    for (uint32_t i = 0; i < length; ++i) characters += (text[i] & 0xC0) != 0x80;
    return advance(font) * static_cast<float>(characters);
}

void create_texture(uint32_t window_id, const char*, uint32_t texture_id, uint32_t, uint32_t, uint32_t,
                    uint32_t, const void*, uint32_t) {
    if (!host().textures().emplace(texture_id, window_id).second)
        unknown_release("texture made twice", texture_id);
    // Counted even when the id was already taken. One release then leaves the live count at 1, so
    // the imbalance shows at the end too.
    host().mutable_counts().textures.add();
}

void release_texture(uint32_t, uint32_t texture_id) {
    // An image whose pixels never came, or never reached the host, still releases its texture id.
    if (host().textures().erase(texture_id) == 0) {
        // Kept apart from unknown_releases, which must be zero for the run to pass.
        ++host().mutable_counts().unmade_textures_released;
        return;
    }
    host().mutable_counts().textures.remove();
}

// ---- The canvas ----

int32_t vector_create(OvVectorBackend*, int32_t, int32_t width, int32_t height, int32_t, const uint8_t*) {
    // A return of 0 means failure, which next_handle cannot produce because it increments before
    // it returns.
    if (width <= 0 || height <= 0) return 0;
    const int32_t id = host().next_handle();
    // One zero byte for each pixel, whatever the format; the pixels passed in are not read. The
    // casts come before the product, so it is not computed in 32 bits.
    host().vector_textures()[id].assign(size_t(width) * size_t(height), 0);
    host().mutable_counts().vector_textures.add();
    return id;
}

int32_t vector_update(OvVectorBackend*, int32_t texture_id, int32_t, int32_t, int32_t, int32_t,
                      const uint8_t*) {
    return host().vector_textures().contains(texture_id) ? 1 : 0;
}

int32_t vector_delete(OvVectorBackend*, int32_t texture_id) {
    if (host().vector_textures().erase(texture_id) == 0) {
        unknown_release("canvas texture", texture_id);
        return 0;
    }
    host().mutable_counts().vector_textures.remove();
    return 1;
}

int32_t vector_size(OvVectorBackend*, int32_t texture_id, int32_t* width, int32_t* height) {
    *width = *height = 0;
    return host().vector_textures().contains(texture_id) ? 1 : 0;
}

int32_t text_geometry(const char*, uint64_t, const OvVectorTextParams*, OvVectorVertex*) {
    return 0;
}

// Starts from the quiet table, so a callback that is not set here keeps the quiet one. The lambdas
// capture nothing, which is what lets them become plain function pointers.
OvHostCallbacks make_callbacks() {
    OvHostCallbacks table = test::quiet_callbacks();
    table.host_alloc = host_alloc;
    table.host_free = host_free;
    table.load_file = load_file;
    table.unload_file = unload_file;
    table.log_message = log_message;
    table.external_message = [](uint32_t, const char* text) {
        // The page reports with fixed words. The whole text must match, and any other message is
        // ignored.
        const std::string_view message(text ? text : "");
        if (message == "answered") ++host().mutable_counts().answered;
        if (message == "echoed") ++host().mutable_counts().echoed;
        if (message == "playing") ++host().mutable_counts().played;
        // Counted as a script error, and so enough to fail the run.
        if (message == "media error") host().note_problem("a clip or a sound failed", true);
        if (message == "extension loaded") host().mutable_counts().extensions.add();
        if (message == "extension unloaded") host().mutable_counts().extensions.remove();
    };
    table.create_font = create_font;
    table.delete_font = delete_font;
    table.text_width = text_width;
    table.char_width = [](uint32_t, uint32_t, int32_t font) { return advance(font); };
    table.create_texture = create_texture;
    table.release_texture = release_texture;
    table.submit_frame = [](uint32_t) { ++host().mutable_counts().frames; };
    table.show_input_method = [](uint32_t, uint32_t, const char*, const char*, uint32_t, uint32_t,
                                 const OvRect*) {
        host().set_input_shown(true);
        ++host().mutable_counts().input_shown;
        return true;
    };
    table.hide_input_method = [](uint32_t) {
        host().set_input_shown(false);
        return true;
    };
    table.script_created = [](uint32_t) {
        OvWindow* window = host().window();
        // The object is created before its properties are set on it.
        OvCreateScriptGlobal(window, "endurance");
        for (const auto& [name, value] : host().globals())
            OvSetScriptGlobalString(window, "endurance", name.c_str(), value.c_str());
    };
    table.script_error = [](uint32_t, uint32_t, const char* text) { host().note_problem(text, true); };
    table.open_url = [](uint32_t, const char* url) { return static_cast<int64_t>(host().open_child(url)); };
    table.close_window = [](uint32_t id) { host().close_child(id); };
    table.mount_attachment = [](uint32_t, uint32_t id, const char* name) {
        if (!host().attachments().emplace(id, name ? name : "").second)
            unknown_release("attachment mounted twice", id);
        host().mutable_counts().attachments.add();
        // Only queued here. answer_mounts replies later from the frame loop, so the engine is not
        // called back from inside its own callback.
        host().unanswered_mounts().push_back(id);
    };
    table.release_attachment = [](uint32_t, uint32_t id) {
        // The id may still wait in unanswered_mounts; answer_mounts looks each one up here and
        // passes over those that are gone.
        if (host().attachments().erase(id) == 0) {
            unknown_release("attachment", id);
            return;
        }
        host().mutable_counts().attachments.remove();
    };
    return table;
}

}  // namespace

EnduranceHost::EnduranceHost(std::map<std::string, std::string> files,
                             std::map<std::string, std::string> globals)
    : files_(std::move(files)), globals_(std::move(globals)) {
    // Must come before OvInitPlugin: any callback goes through this pointer, and the engine may
    // log or allocate as soon as it has the table.
    current_ = this;
    const OvHostCallbacks table = make_callbacks();
    const std::filesystem::path caches = std::filesystem::temp_directory_path() / "orvane-endurance";
    std::filesystem::create_directories(caches);
    OvInitPlugin(&table, caches.c_str());
    OvInitVG([](OvVectorBackend*) {}, vector_create, vector_update, vector_delete, vector_size,
             text_geometry);
}

EnduranceHost::~EnduranceHost() {
    // The engine gives things back while it stops, through callbacks that still need current_.
    shutdown();
    current_ = nullptr;
}

void EnduranceHost::shutdown() {
    // Lets the destructor follow an explicit shutdown without stopping the engine twice.
    if (!running_) return;
    destroy_window();
    OvShutdownPlugin();
    running_ = false;
}

OvWindow* EnduranceHost::create_window(uint32_t id) {
    // A window that is still open goes first, so there is one main window at a time and window_ is
    // null while the new one is being made.
    destroy_window();
    window_id_ = id;
    input_shown_ = false;
    window_ = OvCreateWindow(id);
    return window_;
}

namespace {
// close_child knows the child by this id, so no window made with create_window may use it.
constexpr uint32_t kChildId = 1000;
}

uint32_t EnduranceHost::open_child(const char* url) {
    // A child that is closed but not yet destroyed still counts as open, so another window.open
    // before the next run_child gets 0.
    if (child_ || !url) return 0;
    child_ = OvCreateWindow(kChildId);
    child_closed_ = false;
    counts_.children.add();
    OvSetResolution(child_, 160, 120);
    OvLoadUrl(child_, url);
    return kChildId;
}

void EnduranceHost::close_child(uint32_t id) {
    // The child's script is running: it goes at the next frame.
    if (id == kChildId && child_) child_closed_ = true;
}

void EnduranceHost::run_child(float seconds) {
    if (!child_) return;
    if (child_closed_) {
        // Cleared before the window goes, so that a close_window callback during its destruction
        // finds no child to mark.
        OvWindow* child = std::exchange(child_, nullptr);
        OvDestroyWindow(child);
        counts_.children.remove();
        return;
    }
    OvUpdateWindow(child_, seconds);
    OvPaintWindow(child_);
}

void EnduranceHost::destroy_window() {
    if (child_) {
        // Marked closed so that run_child takes its destroying branch instead of running another
        // frame.
        child_closed_ = true;
        run_child(0);
    }
    if (!window_) return;
    OvWindow* window = window_;
    window_ = nullptr;
    OvDestroyWindow(window);
    // Cleared after the destruction, which also drops mounts requested during it. Left in the
    // list, they would be looked up for the next window.
    unanswered_mounts_.clear();
}

void EnduranceHost::answer_mounts() {
    // The list is taken over whole, so requests that the answers set off go into a fresh list for
    // the next frame and do not disturb this loop.
    const std::vector<uint32_t> ids = std::exchange(unanswered_mounts_, {});
    for (const uint32_t id : ids) {
        const auto found = attachments_.find(id);
        // An attachment released since it was queued gets no answer.
        if (found == attachments_.end() || !window_) continue;
        OvOnSlotAttachmentMounted(window_, static_cast<int32_t>(id), !found->second.starts_with("missing"));
    }
}

const std::string& EnduranceHost::file(const std::string& address) const {
    // Static, so that the reference returned for an unknown address outlives the call.
    static const std::string none;
    const auto found = files_.find(address);
    return found == files_.end() ? none : found->second;
}

void EnduranceHost::note_problem(const char* text, bool script_error) {
    const std::lock_guard lock(worker_lock_);
    ++(script_error ? counts_.script_errors : counts_.warnings);
    // Keeps the first twenty texts; later ones only raise their counter, so a noisy run does not
    // grow the heap under measurement.
    if (problems_.size() < 20) problems_.emplace_back(text ? text : "");
}

}  // namespace orvane::endurance
