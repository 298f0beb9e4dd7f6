/*
 * Drives one player of the video module for each video or audio element. Attributes and script
 * calls change the element's state, and what concerns a running player is passed on to the module
 * under the player's tag. The way back is a message from the module, which finds the element by
 * that tag in the kind's player table and becomes script events. A start registers the element
 * there and a stop removes it, so the table holds plain pointers only to elements with a running
 * player. Event handlers may stop or release the element at any moment, so the code holds a
 * reference and checks its state again after firing.
 */
#include "core/html/media/H5ElementMedia.h"

#include <algorithm>

#include "common/public/number_util.h"
#include "core/helper/services/Container.h"
#include "core/html/document/H5Document.h"
#include "core/html/media/VideoModule.h"
#include "core/html/mutation/MutationReporting.h"
#include "core/html/window/H5Window.h"
#include "core/script/ClassBuilder.h"
#include "platform/files.h"

namespace orvane {
namespace {

constexpr std::string_view kFileScheme = "file:///";
constexpr std::string_view kDelegateScheme = "ijksegment:orvane:";
constexpr float kMinRate = 0.25f, kMaxRate = 4.0f;
// A position this close to the end reads as the end.
constexpr int32_t kEndTolerance = 50;

// Needs a letter and a colon: "C:/a" passes, "/home/a" and "C" do not.
bool is_drive_letter_path(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

int32_t log_level_of(std::string_view text) {
    if (text == "debug") return 3;
    if (text == "info") return 4;
    if (text == "warn") return 5;
    // A missing or unknown level ends here too.
    return 6;
}

bool is_true(AttributeValue value) {
    // A null value, as for an attribute without one, counts as false.
    return value && *value == "true";
}

}  // namespace

OV_BIND_CLASS(MediaError, script::ScriptBinding, "MediaError") {
    members.accessor<[](MediaError& error) -> const std::string& { return error.message; }>("message")
        .accessor<[](MediaError& error) { return error.code; }>("code");
}

// The error object exists from the start and is filled in place, so script can read it before
// anything has failed. The kind is held by reference and must outlive the element.
H5ElementMedia::H5ElementMedia(H5Document* document, const MediaKind& kind)
    : H5ElementTag(document), kind_(kind), error_(make_object<MediaError>()) {}

H5ElementMedia::~H5ElementMedia() {
    // Takes the element out of the player table, which would otherwise keep a pointer to it. If a
    // subclass has already stopped the player, this does nothing.
    stop();
    if (Container* services = Container::get())
        services->sigOnEnterBackground.disconnect(background_connection_);
    if (VideoModuleTable* module = video_module()) module->destroy();
}

H5ElementMedia* H5ElementMedia::find_player(const MediaTagMap& players, int32_t tag) {
    const auto found = players.find(tag);
    return found == players.end() ? nullptr : found->second;
}

// ---- Attributes ----

void H5ElementMedia::parse_attributes() {
    H5ElementTag::parse_attributes();
    set_src(get_attribute(atoms::kSrc));
    parse_picture_attributes();
    const std::string_view loop = get_attribute(atoms::kLoop, "null");
    // The flags here are only switched on, never off, so a value that script set earlier survives
    // parsing. The text "null" stands for a missing attribute and matches none of the accepted
    // words.
    loop_ |= loop == "loop" || loop == "true";
    const std::string_view autoplay = get_attribute(atoms::kAutoplay, "null");
    autoplay_ |= autoplay == "autoplay" || autoplay == "true";
    const std::string_view preload = get_attribute(atoms::kPreload, "null");
    preload_ |= preload == "auto" || preload == "metadata";
    const std::string_view muted = get_attribute(atoms::kMuted, "null");
    muted_ |= muted == "muted" || muted == "true";
    static const Atom kAudioHardDecode("hardDecode");
    if (get_attribute(kind_.is_video ? atoms::kHardDecode : kAudioHardDecode) == "false") {
        set_hardware_decoding(false);
    }
    // The level is shared by all elements of the kind: the last one parsed decides, and init()
    // hands it to the module.
    kind_.log_level = log_level_of(get_attribute(atoms::kLogLevel, "null"));
}

void H5ElementMedia::set_attribute(Atom name, AttributeValue value) {
    // A new source can stop and start a player, whose hooks and handlers may release the element
    // before the base is called below.
    const ObjectPtr<H5ElementMedia> self(this);
    if (name == atoms::kSrc) {
        // A null value leaves the present source in place.
        if (value) set_src(*value);
    } else if (name == atoms::kLoop) {
        loop_ = is_true(value);
    } else if (name == atoms::kMuted) {
        set_muted(is_true(value));
    } else if (name == atoms::kVolume) {
        // A text that does not begin with a number leaves the volume as it is.
        size_t consumed = 0;
        const float volume = value ? parse_float(*value, &consumed) : 0;
        if (consumed > 0) set_volume(volume);
    } else if (name == atoms::kPreload) {
        preload_ = is_true(value);
    } else if (name == atoms::kHardDecode) {
        set_hardware_decoding(is_true(value));
    } else {
        set_picture_attribute(name, value);
    }
    H5ElementTag::set_attribute(name, value);
}

void H5ElementMedia::set_src(std::string_view text) {
    if (text == src_) return;
    // The old text is kept for the report at the end, since the new one is rewritten several times
    // on the way.
    std::string old_source = std::exchange(src_, std::string(text));
    // An empty source stays empty, rather than resolving to the page itself.
    H5DocumentContainer* container = get_container();
    if (container && !src_.empty()) src_ = container->resolve_url(src_);
    // Whatever does not begin with "http" after resolving is taken for a local file. A file
    // delegate, if there is one, gets the whole address behind its own scheme; otherwise the path
    // is cut out for the module.
    if (!src_.empty() && !src_.starts_with("http")) {
        const Container* services = Container::get();
        if (services && services->video_delegate[0]) {
            src_.insert(0, kDelegateScheme);
        } else if (src_.starts_with(kFileScheme)) {
            // "file:///home/a" is the path "/home/a", and "file:///C:/a" is "C:/a".
            const std::string_view rest = std::string_view(src_).substr(kFileScheme.size());
            // The scheme has 8 characters. Dropping 7 keeps the slash that begins an absolute
            // path, and dropping all 8 suits a drive letter. The view into the source is read
            // before the erase, which invalidates it.
            src_.erase(0, kFileScheme.size() - (is_drive_letter_path(rest) ? 0 : 1));
        }
    }
    // A video drops its player at once and starts the new source only when autoplay is on. Audio
    // keeps its player, and the new source is used at the next start.
    if (is_initialised() && kind_.is_video) {
        const ObjectPtr<H5ElementMedia> self(this);
        stop();
        set_autoplay(autoplay_);
    }
    report_attribute_changed(*this, "src", old_source);
}

// ---- Life cycle ----

void H5ElementMedia::init() {
    const ObjectPtr<H5ElementMedia> self(this);
    H5ElementTag::init();
    compile_handler_attributes(kMediaHandlerKeys);
    compile_picture_handlers();
    if (VideoModuleTable* module = video_module()) {
        module->set_log_level(kind_.log_level);
        module->init(kind_.on_frame, kind_.on_message, kind_.player_kind);
        const auto& delegate = Container::instance().video_delegate;
        // The first entry decides whether there is a delegate. The entries are passed in the order
        // 0, 2, 3, 1, not in that of the array.
        if (delegate[0]) module->set_file_delegate(delegate[0], delegate[2], delegate[3], delegate[1]);
    }
    // Init runs at every insertion, but the element hears of the background once.
    if (background_connection_ < 0) {
        background_connection_ =
            Container::instance().sigOnEnterBackground.connect([weak = WeakPtr<H5ElementMedia>(this)] {
                if (const ObjectPtr<H5ElementMedia> element = weak.lock()) element->on_background();
            });
    }
    // Preloading also goes through play(), which then tells the module not to begin by itself.
    if (autoplay_ || preload_) {
        play();
        if (kind_.is_video) mark_need_update();
    }
}

void H5ElementMedia::detach_from_document() {
    const ObjectPtr<H5ElementMedia> self(this);
    H5ElementTag::detach_from_document();
    // The player is only paused, so it keeps its tag and its position. The pause fires an event,
    // hence the reference above.
    pause();
}

void H5ElementMedia::on_background() {
    if (!auto_pause_on_backed_) return;
    // A stream is stopped outright, and a later play() starts a new player; other sources are
    // paused and can be resumed.
    if (kind_.is_video && stream_source_) {
        stop();
    } else {
        pause();
    }
}

void H5ElementMedia::update(float dt) {
    // The element's own styles come first: a new class or style attribute is applied here as on any tag.
    H5ElementTag::update(dt);
    // Without a running player no further update is requested, so an idle element costs nothing
    // here. The next start asks for one again.
    if (!player_active_ || !video_module()) return;
    mark_need_update();
    // The module's callbacks run script, and none may run while the tree is being updated: the module is
    // updated at the start of the document's next update instead, before that frame's styles and painting.
    if (H5Document* document = get_document()) {
        document->add_end_frame_task(this, "player", [weak = WeakPtr<H5ElementMedia>(this)] {
            if (const ObjectPtr<H5ElementMedia> element = weak.lock()) element->run_module_update();
        });
    }
}

void H5ElementMedia::run_module_update() {
    VideoModuleTable* module = video_module();
    // A callback may ask for an update again; the module is never entered twice.
    if (!module || !player_active_ || in_module_update_) return;
    const ObjectPtr<H5ElementMedia> self(this);
    in_module_update_ = true;
    module->update(tag_);
    in_module_update_ = false;
    // A callback may have stopped the player during the update, so the state is read again.
    if (player_active_) mark_need_update();
}

// ---- Playback ----

void H5ElementMedia::set_autoplay(bool autoplay) {
    autoplay_ = autoplay;
    // Switching autoplay off does not stop a player that is already running.
    if (autoplay_ && !player_active_) play();
}

void H5ElementMedia::play() {
    if ((kind_.is_video && src_.empty()) || !is_initialised()) return;
    // With a player running, play() starts no second one but resumes it, which fires onplay.
    if (player_active_) return resume();
    // A new start may report a general error again; see on_player_message.
    open_url_error_seen_ = false;
    VideoModuleTable* module = video_module();
    if (!module) return;
    if (kind_.is_video && (src_.find(".flv") != std::string::npos || src_.find(".m3u8") != std::string::npos))
        stream_source_ = true;
    if (!autoplay_ && preload_) module->set_autoplay(false);
    // After a failed start the element stays inactive and is not in the table, so a later play()
    // tries from the beginning.
    if (!start_player(*module)) return;
    kind_.players[tag_] = this;
    player_active_ = true;
    // Tells this player from an earlier one whose tag the module has given out again.
    ++starts_;
    mark_need_update();
}

bool H5ElementMedia::start_player(VideoModuleTable& module) {
    if (!kind_.is_video) {
        tag_ = module.play(src_.c_str(), loop_, kind_.play_mode);
        return tag_ >= 0;
    }
    // Modules with this entry hand out the tag before the start, so the cache can be set up for
    // that very player. With others the tag is -1 until play() returns it.
    const bool with_tag = module.get_unuse_tag != nullptr;
    tag_ = with_tag ? module.get_unuse_tag() : -1;
    if (enable_cache_) {
        // The folder is created below the writable path, before the player starts.
        if (cache_folder_.empty()) cache_folder_ = "orvane_video";
        std::string folder = Container::getWriteablePath();
        if (!folder.ends_with('/')) folder += '/';
        folder += cache_folder_;
        if (!is_directory(folder)) create_directories(folder);
        if (module.enable_cache) module.enable_cache(true, folder.c_str(), tag_);
    }
    if (!with_tag) {
        tag_ = module.play(src_.c_str(), loop_, kind_.play_mode);
        return tag_ >= 0;
    }
    // The start counts only if the module answers with the tag that was asked for. Otherwise the
    // tag goes back to -1, the value for no player.
    if (tag_ >= 0 && module.play_with_tag(src_.c_str(), loop_, kind_.play_mode, tag_) == tag_) return true;
    tag_ = -1;
    return false;
}

// Pausing and resuming: the module's entry, then the event, for a running player only.
void H5ElementMedia::hold_or_resume(void (*VideoModuleTable::*entry)(int32_t), const char* event) {
    // The entry is a pointer to a member of the module's table that itself holds a function, so
    // one body serves both calls.
    VideoModuleTable* module = video_module();
    if (!player_active_ || !module) return;
    const ObjectPtr<H5ElementMedia> self(this);
    (module->*entry)(tag_);
    fire_event(event);
}

void H5ElementMedia::resume() {
    hold_or_resume(&VideoModuleTable::resume, "onplay");
}

void H5ElementMedia::pause() {
    hold_or_resume(&VideoModuleTable::pause, "onpause");
}

// Can be called repeatedly, since without a running player it returns at once. The tag is needed
// to stop the module and to leave the table, so it is cleared last. The flag is already down when
// the subclass hook runs.
void H5ElementMedia::stop() {
    VideoModuleTable* module = video_module();
    if (!player_active_ || !module) return;
    module->stop(tag_);
    player_active_ = false;
    on_player_stopped();
    kind_.players.erase(tag_);
    tag_ = -1;
}

void H5ElementMedia::seek(double position) {
    const ObjectPtr<H5ElementMedia> self(this);
    // Fires with or without a player. The handler may stop the player, so the module and the flag
    // are looked at only afterwards.
    fire_event("onseeking");
    VideoModuleTable* module = video_module();
    if (player_active_ && module) module->seek(truncate_to<int32_t>(position), tag_);
}

void H5ElementMedia::set_volume(float volume) {
    volume_ = volume;
    // Without a player the value is just kept; it is sent when the next one reports that it is
    // prepared.
    if (VideoModuleTable* module = video_module(); module && player_active_) send_volume(*module);
}

void H5ElementMedia::set_muted(bool muted) {
    muted_ = muted;
    if (VideoModuleTable* module = video_module(); module && player_active_) send_volume(*module);
}

void H5ElementMedia::send_volume(VideoModuleTable& module) {
    // The module takes whole percents: 0.5 becomes 50. Muting sends 0 but keeps the stored volume,
    // so unmuting brings it back.
    module.set_volume(muted_ ? 0 : truncate_to<int32_t>(volume_ * 100), tag_);
}

void H5ElementMedia::set_playback_rate(float rate) {
    playback_rate_ = rate;
    if (VideoModuleTable* module = video_module(); module && player_active_) send_rate(*module);
}

void H5ElementMedia::send_rate(VideoModuleTable& module) {
    // The range is applied only on sending, and the result is stored: 8 becomes 4 and 0.1 becomes
    // 0.25. Until a player is there, script reads back the rate it set.
    playback_rate_ = std::min(std::max(playback_rate_, kMinRate), kMaxRate);
    module.set_rate(playback_rate_, tag_);
}

void H5ElementMedia::set_hardware_decoding(bool enable) {
    // Applies to the whole module, not to one player, and so needs no tag.
    if (VideoModuleTable* module = video_module()) module->hardware_decodec(enable);
}

double H5ElementMedia::to_script_time(int32_t milliseconds) const {
    const H5Window* window = get_window();
    // 1500 milliseconds read as 1.5 from target API 2 on, and as 1500 below it or without a
    // window.
    return window && window->get_target_api() >= 2 ? milliseconds / 1000.0 : milliseconds;
}

double H5ElementMedia::get_current_time() const {
    VideoModuleTable* module = video_module();
    if (!player_active_ || !module) return 0;
    const int32_t position = module->get_position(tag_), duration = module->get_duration(tag_);
    // With a duration of 10000, position 9960 reads as 10000, while 9940 stays as it is. Script
    // that compares the time with the duration thus sees the end.
    return to_script_time(position >= duration - kEndTolerance ? duration : position);
}

double H5ElementMedia::get_duration() const {
    VideoModuleTable* module = video_module();
    return player_active_ && module ? to_script_time(module->get_duration(tag_)) : 0;
}

std::string_view H5ElementMedia::can_play_type(std::string_view type) const {
    // The type must match a listed one exactly; anything else gives an empty answer.
    return std::ranges::find(kind_.playable_types, type) != kind_.playable_types.end() ? "probably" : "";
}

// ---- Messages ----

bool H5ElementMedia::fire_player_event(std::string_view key, int32_t tag, uint32_t start) {
    fire_event(key);
    return player_active_ && tag_ == tag && starts_ == start;
}

void H5ElementMedia::on_player_message(int32_t code, int32_t arg1, const char* text) {
    // A handler may stop, re-source or remove the element: it stays alive, and each event after the first
    // goes out only while the player that sent the message is still the element's.
    const ObjectPtr<H5ElementMedia> self(this);
    // Remembered before the first event, because a handler may put another player in place of this
    // one.
    const int32_t tag = tag_;
    const uint32_t start = starts_;
    VideoModuleTable* module = video_module();
    switch (code) {
        case H5_VIDEO_MSG_LOADING: fire_player_event("onloadstart", tag, start); break;
        case H5_VIDEO_MSG_PREPARED:
            if (!module) break;
            // Volume and rate may have been set while no player was there to take them, so both
            // are sent before script hears of the loaded data.
            send_volume(*module);
            send_rate(*module);
            // Each event is the condition for the next: if a handler of onloadeddata stops the
            // player, oncanplay and onplay are not fired. A player that is only preloading gets no
            // onplay, as it has not begun to play.
            if (fire_player_event("onloadeddata", tag, start) && fire_player_event("oncanplay", tag, start) &&
                !(preload_ && !autoplay_)) {
                fire_event("onplay");
            }
            break;
        case H5_VIDEO_MSG_PLAYING: fire_player_event("onplaying", tag, start); break;
        case H5_VIDEO_MSG_WAITING: fire_player_event("onwaiting", tag, start); break;
        case H5_VIDEO_MSG_SEEK_COMPLETE: fire_player_event("onseeked", tag, start); break;
        case H5_VIDEO_MSG_COMPLETED: fire_player_event("onended", tag, start); break;
        case H5_VIDEO_MSG_CACHE_OPENED:
            if (kind_.is_video) fire_player_event("onopencache", tag, start);
            break;
        case H5_VIDEO_MSG_ERROR:
            // Once an address could not be opened, a general error from the same start is dropped,
            // so the more precise code and text stay in the error object.
            if (open_url_error_seen_) break;
            error_->code = 0;
            error_->message = "FFP_MSG_ERROR";
            fire_player_event("onerror", tag, start);
            break;
        case H5_VIDEO_MSG_OPEN_URL_ERROR:
            open_url_error_seen_ = true;
            error_->code = arg1;
            // The module may send no text, and a string must not be built from null.
            error_->message = text ? text : "FFP_MSG_OPEN_URL_ERROR";
            fire_player_event("onerror", tag, start);
            break;
        default: break;
    }
}

}  // namespace orvane
