// What the video and audio elements share: one player of the video module, its script API and its events.
// The two kinds differ only by the data of their MediaKind and by the few hooks below. Host thread only.
#pragma once

#include <orvane/video_module.h>

#include <span>
#include <string>
#include <unordered_map>

#include "core/html/dom/H5ElementTag.h"
#include "core/script/ClassBuilder.h"

namespace orvane {

class H5ElementMedia;
struct VideoModuleTable;

// The handlers of both kinds, beside those of every node ("onerror" among them); the video element has two
// more.
inline constexpr std::string_view kMediaHandlerKeys[] = {
    "onplay",   "onplaying", "onended",   "onpause",     "onseeking",
    "onseeked", "onwaiting", "oncanplay", "onloadstart", "onloadeddata",
};

// What went wrong with a player. It outlives its element when script keeps it.
class MediaError final : public script::ScriptBinding {
public:
    OV_SCRIPT_CLASS(MediaError);

    std::string message = "null";
    int32_t code = 0;
};

// Which player belongs to which element, for one kind. An element is in it from a start until its stop.
using MediaTagMap = std::unordered_map<int32_t, H5ElementMedia*>;

struct MediaKind {
    int32_t player_kind;  // for h5_video_init
    int32_t play_mode;    // for h5_video_play
    int32_t& log_level;
    MediaTagMap& players;
    h5_video_frame_callback on_frame;
    h5_video_message_callback on_message;
    std::span<const std::string_view> playable_types;
    // The video element's ways: it refuses an empty source, knows stream sources, takes a cache and a free
    // tag from the module, stops a player whose source changes, and hears of the cache.
    bool is_video;
};

class H5ElementMedia : public H5ElementTag {
public:
    H5ElementMedia(H5Document* document, const MediaKind& kind);
    ~H5ElementMedia() override;

    std::string get_src() const override { return src_; }
    void set_src(std::string_view source) override;
    void set_attribute(Atom name, AttributeValue value) override;
    void parse_attributes() override;
    void init() override;
    void detach_from_document() override;
    void update(float dt) override;

    // ---- Playback ----

    void play();
    void pause();
    void resume();
    void stop();
    void load() {
        stop();
        play();
    }
    void seek(double position);
    void set_autoplay(bool autoplay);
    void set_volume(float volume);
    void set_muted(bool muted);
    void set_playback_rate(float rate);
    // In milliseconds below target API 2, in seconds from it on.
    double get_current_time() const;
    double get_duration() const;
    std::string_view can_play_type(std::string_view type) const;
    static void set_hardware_decoding(bool enable);

    // The module's message for this element's player.
    void on_player_message(int32_t code, int32_t arg1, const char* text);

    // The module's callbacks look their tag up here.
    static H5ElementMedia* find_player(const MediaTagMap& players, int32_t tag);

protected:
    template <class Self>
    static void bind_media_members(script::ClassBuilder<Self>& members);

    // The video element's own attributes, handlers and pictures.
    virtual void parse_picture_attributes() {}
    virtual void set_picture_attribute(Atom /*name*/, AttributeValue /*value*/) {}
    virtual void compile_picture_handlers() {}
    // A player has just ended. Not called from the base's destructor: a subclass stops its player itself.
    virtual void on_player_stopped() {}
    // What the module's start needs beyond the common steps; false when the start failed.
    bool start_player(VideoModuleTable& module);
    double to_script_time(int32_t milliseconds) const;

    const MediaKind& kind_;
    std::string src_;
    std::string cache_folder_;
    bool muted_ = false;
    bool player_active_ = false;
    int32_t tag_ = -1;
    bool autoplay_ = false;
    bool stream_source_ = false;
    bool open_url_error_seen_ = false;
    ObjectPtr<MediaError> error_;
    float volume_ = 1;
    float playback_rate_ = 1;
    int background_connection_ = -1;
    bool loop_ = false;
    bool auto_pause_on_backed_ = true;
    bool preload_ = false;
    bool enable_cache_ = false;

private:
    void hold_or_resume(void (*VideoModuleTable::*entry)(int32_t), const char* event);
    void on_background();
    void send_volume(VideoModuleTable& module);
    void send_rate(VideoModuleTable& module);
    // Fires a plain event; false once the player that it spoke for is gone. A new player may get the same
    // tag, so the start that made the player is compared too.
    bool fire_player_event(std::string_view key, int32_t tag, uint32_t start);
    void run_module_update();

    bool in_module_update_ = false;
    uint32_t starts_ = 0;  // counts the players that this element has started
};

// The members that script sees on both kinds.
template <class Self>
void H5ElementMedia::bind_media_members(script::ClassBuilder<Self>& members) {
    static constexpr std::string_view kHandlers[] = {
        "onplay",  "onplaying", "onended",   "onpause",     "onseeking",    "onseeked",
        "onerror", "onwaiting", "oncanplay", "onloadstart", "onloadeddata",
    };
    members.event_handlers(kHandlers)
        .template method<[](Self& self) { self.play(); }>("play")
        .template method<[](Self& self) { self.pause(); }>("pause")
        .template method<[](Self& self) { self.resume(); }>("resume")
        .template method<[](Self& self, double position) { self.seek(position); }>("seek", 1)
        .template method<[](Self& self) { self.stop(); }>("stop")
        .template method<[](Self& self) { self.load(); }>("load")
        .template method<[](Self& self, std::string_view type) {
            return std::string(self.can_play_type(type));
        }>("canPlayType", 1)
        .template accessor<[](Self& self) { return self.src_; },
                           [](Self& self, std::string_view source) { self.set_src(source); }>("src")
        .template accessor<[](Self& self) { return self.loop_; },
                           [](Self& self, bool loop) { self.loop_ = loop; }>("loop")
        .template accessor<[](Self& self) { return self.get_current_time(); },
                           [](Self& self, double position) { self.seek(position); }>("currentTime")
        .template accessor<[](Self& self) { return self.muted_; },
                           [](Self& self, bool muted) { self.set_muted(muted); }>("muted")
        .template accessor<[](Self& self) { return self.get_duration(); }>("duration")
        .template accessor<[](Self& self) { return self.volume_; },
                           [](Self& self, float volume) { self.set_volume(volume); }>("volume")
        .template accessor<[](Self& self) { return self.error_; }>("error")
        .template accessor<[](Self& self) { return self.auto_pause_on_backed_; },
                           [](Self& self, bool enable) { self.auto_pause_on_backed_ = enable; }>(
            "autoPauseOnBacked")
        .template accessor<[](Self& self) { return self.preload_; },
                           [](Self& self, bool preload) { self.preload_ = preload; }>("preload")
        .template accessor<nullptr, [](Self&, bool enable) { set_hardware_decoding(enable); }>("hardDecode")
        .template accessor<[](Self& self) { return self.playback_rate_; },
                           [](Self& self, float rate) { self.set_playback_rate(rate); }>("playbackRate");
}

}  // namespace orvane
