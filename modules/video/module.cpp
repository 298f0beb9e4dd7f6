// The module's entries. Everything here runs on the host's thread; only the players' decoding threads run
// elsewhere.
#include <orvane/video_module.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>

extern "C" {
#include <libavutil/log.h>
}

#include "Player.h"

namespace orvideo {
namespace {

constexpr int32_t kMaxPlayers = 16;
// How long a stop waits for the player's thread to close its source: far longer than ending a decoding call
// takes, and short enough that a thread stuck in a call that no stop reaches costs the game a few frames
// once. Such a thread is then left to itself.
constexpr auto kStopWait = std::chrono::milliseconds(250);
// Sources that the engine marks for the host's file delegate; the module opens what follows the mark.
constexpr std::string_view kDelegateScheme = "ijksegment:orvane:";

struct State {
    // Indexed by kind: 1 video, 2 audio.
    std::array<Callbacks, 3> callbacks{};
    std::map<int32_t, std::shared_ptr<Player>> players;
    bool autoplay = true;
    bool stop_without_waiting = false;
    bool hardware_decoding = true;
    std::array<void*, 4> file_delegate{};
    int32_t log_level = 6;
};

State& state() {
    static State* instance = new State;  // never destroyed: players may still be ending at exit
    return *instance;
}

bool is_running(const Player* player) {
    const auto found = state().players.find(player->tag());
    return found != state().players.end() && found->second.get() == player;
}

Player* find(int32_t tag) {
    const auto found = state().players.find(tag);
    return found == state().players.end() ? nullptr : found->second.get();
}

int free_tag() {
    for (int32_t tag = 0; tag < kMaxPlayers; ++tag) {
        if (!state().players.contains(tag)) return tag;
    }
    return -1;
}

int32_t start(const char* url, bool loop, int32_t mode, int32_t tag) {
    if (tag < 0 || tag >= kMaxPlayers || state().players.contains(tag)) return -1;
    std::string source = url ? url : "";
    if (source.starts_with(kDelegateScheme)) source.erase(0, kDelegateScheme.size());
    const bool start_paused = !std::exchange(state().autoplay, true);
    state().players[tag] =
        Player::start(tag, std::move(source), loop, mode != H5_VIDEO_MODE_AUDIO, start_paused);
    return tag;
}

}  // namespace
}  // namespace orvideo

using orvideo::find;
using orvideo::state;

extern "C" {

OV_VIDEO_API void h5_video_init(h5_video_frame_callback frame, h5_video_message_callback message,
                                int32_t kind) {
    if (kind == H5_VIDEO_KIND_VIDEO || kind == H5_VIDEO_KIND_AUDIO)
        state().callbacks[kind] = {frame, message};
}

OV_VIDEO_API void h5_video_init2(h5_video_frame_callback frame, h5_video_message_callback message,
                                 int32_t kind) {
    h5_video_init(frame, message, kind);
}

OV_VIDEO_API void h5_video_set_log_level(int32_t level) {
    state().log_level = level;
    av_log_set_level(level <= 3   ? AV_LOG_DEBUG
                     : level == 4 ? AV_LOG_INFO
                     : level == 5 ? AV_LOG_WARNING
                                  : AV_LOG_FATAL);
}

OV_VIDEO_API void h5_video_set_option(const char*, const char*) {}

OV_VIDEO_API int32_t h5_video_play(const char* url, bool loop, int32_t mode) {
    return orvideo::start(url, loop, mode, orvideo::free_tag());
}

OV_VIDEO_API int32_t h5_video_play_with_tag(const char* url, bool loop, int32_t mode, int32_t tag) {
    return orvideo::start(url, loop, mode, tag);
}

OV_VIDEO_API int32_t h5_video_get_unuse_tag(void) {
    return orvideo::free_tag();
}

OV_VIDEO_API void h5_video_update(int32_t tag) {
    const auto found = state().players.find(tag);
    if (found == state().players.end()) return;
    // A callback may stop the player, which then ends once this call is done with it.
    const std::shared_ptr<orvideo::Player> player = found->second;
    const int kind = player->pictures() ? H5_VIDEO_KIND_VIDEO : H5_VIDEO_KIND_AUDIO;
    player->update(state().callbacks[kind], &orvideo::is_running);
}

OV_VIDEO_API void h5_video_pause(int32_t tag) {
    if (orvideo::Player* player = find(tag)) player->pause();
}

OV_VIDEO_API void h5_video_resume(int32_t tag) {
    if (orvideo::Player* player = find(tag)) player->resume();
}

OV_VIDEO_API void h5_video_seek(int32_t position, int32_t tag) {
    if (orvideo::Player* player = find(tag)) player->seek(position);
}

OV_VIDEO_API void h5_video_stop(int32_t tag) {
    const auto found = state().players.find(tag);
    if (found == state().players.end()) return;
    const std::shared_ptr<orvideo::Player> player = std::move(found->second);
    state().players.erase(found);
    player->cancel();
    if (!state().stop_without_waiting) player->wait_for_end(orvideo::kStopWait);
}

OV_VIDEO_API int32_t h5_video_get_duration(int32_t tag) {
    const orvideo::Player* player = find(tag);
    return player ? player->duration() : 0;
}

OV_VIDEO_API int32_t h5_video_get_position(int32_t tag) {
    const orvideo::Player* player = find(tag);
    return player ? player->position() : 0;
}

OV_VIDEO_API void h5_video_set_rate(float rate, int32_t tag) {
    if (orvideo::Player* player = find(tag)) player->set_rate(rate);
}

OV_VIDEO_API void h5_video_destroy(void) {
    // Balances an element's init. Players belong to their elements, which stop them, so none is touched here.
}

OV_VIDEO_API int32_t h5_video_max_count(void) {
    return orvideo::kMaxPlayers;
}

OV_VIDEO_API void h5_video_set_volume(int32_t volume, int32_t tag) {
    if (orvideo::Player* player = find(tag)) player->set_volume(volume);
}

OV_VIDEO_API void h5_video_hardware_decodec(bool enable) {
    state().hardware_decoding = enable;
}

OV_VIDEO_API const char* h5_video_get_version(void) {
    return "1.0.0";
}

OV_VIDEO_API void h5_video_set_file_delegate(void* a, void* b, void* c, void* d) {
    state().file_delegate = {a, b, c, d};
}

OV_VIDEO_API void h5_video_set_autoplay(bool enable) {
    state().autoplay = enable;
}

OV_VIDEO_API void h5_video_enable_cache(bool, const char*, int32_t) {}

OV_VIDEO_API void h5_video_set_stop_asyn(bool enable) {
    state().stop_without_waiting = enable;
}

}  // extern "C"
