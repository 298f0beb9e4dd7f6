// One player: a decoding thread that opens the source and decodes ahead, and a clock on the host's thread
// that says which picture is due. Sound is decoded to keep its timeline, and is not played on any device.
//
// The decoding thread shares the player with the module, and whoever lets go last frees it: a thread that is
// stuck in a call that no stop reaches, such as an open that blocks, is left to itself and ends if it ever
// comes back, so that the host's thread never waits for it without bound.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <orvane/video_module.h>

namespace orvideo {

struct Callbacks {
    h5_video_frame_callback frame = nullptr;
    h5_video_message_callback message = nullptr;
};

struct Message {
    int32_t code = 0;
    int32_t arg1 = 0;
    std::optional<std::string> text;
};

struct Picture {
    uint64_t generation = 0;
    int64_t time = 0;      // milliseconds
    int64_t duration = 0;  // milliseconds
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
};

class Player {
public:
    // Makes a player and starts its decoding thread. `pictures` is false for a player that keeps only the
    // timeline. With `start_paused` the clock waits for a resume once the source is open.
    static std::shared_ptr<Player> start(int32_t tag, std::string url, bool loop, bool pictures,
                                         bool start_paused);
    // Makes a player that runs no thread and reports `reason` as its source's error at the first update.
    static std::shared_ptr<Player> refuse(int32_t tag, bool pictures, int32_t code, std::string reason);
    // Use start() or refuse().
    Player(int32_t tag, std::string url, bool loop, bool pictures, bool start_paused);

    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Asks the decoding thread to end, without waiting.
    void cancel();
    // Waits for the decoding thread to end, for at most `bound`; true when it has.
    bool wait_for_end(std::chrono::milliseconds bound);

    // ---- Host thread ----

    // Delivers the messages and the picture that are due. A callback may stop the player: after each one,
    // `alive` tells whether it still runs, and nothing more is delivered once it does not. The caller keeps
    // the player itself alive for the call. Calls made from inside a callback do nothing.
    void update(const Callbacks& callbacks, bool (*alive)(const Player*));

    void pause();
    void resume();
    void seek(int64_t milliseconds);
    void set_rate(float rate);
    void set_volume(int32_t percent) { volume_ = percent; }
    int32_t position() const;
    int32_t duration() const { return duration_.load(); }
    int32_t tag() const { return tag_; }
    bool pictures() const { return pictures_; }

private:
    using Clock = std::chrono::steady_clock;

    // ---- Decoding thread ----
    void run();
    void post(Message message);
    void finish();

    // ---- Host thread ----
    double clock_now() const;
    void set_clock(double milliseconds);
    void start_clock();
    void restart_from(int64_t milliseconds);
    std::vector<Message> take_messages();
    std::optional<Picture> take_due_picture(double now, bool& at_end);

    const int32_t tag_;
    const std::string url_;
    const bool loop_;
    const bool pictures_;
    const bool start_paused_;

    // Shared with the decoding thread, under mutex_.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable ended_wake_;  // the decoding thread has finished
    std::vector<Message> messages_;
    std::deque<Picture> pictures_queue_;
    uint64_t generation_ = 0;         // counts the seeks; pictures of an older one are dropped
    std::optional<int64_t> seek_to_;  // a seek that the decoding thread has yet to make
    bool end_of_stream_ = false;      // of the present generation
    bool cancelled_ = false;
    std::atomic<int32_t> duration_{0};
    std::atomic<int64_t> clock_for_decoder_{0};  // where the clock is, so that sound is decoded not far ahead
    bool finished_ = false;  // the decoding thread has closed its source and let go of its decoders
    std::atomic<bool> aborted_{false};       // cancel() has been called: FFmpeg's blocking calls give up
    std::atomic<bool> has_pictures_{false};  // the source has a picture stream that is decoded

    // Host thread only.
    bool prepared_ = false;
    bool running_ = false;  // the clock runs
    bool ended_ = false;
    bool waiting_ = false;
    bool in_update_ = false;
    bool pause_asked_ = false;  // paused before the source was open
    double clock_base_ = 0;     // milliseconds at clock_start_
    Clock::time_point clock_start_;
    float rate_ = 1;
    int32_t volume_ = 100;
    int64_t shown_until_ = 0;  // the end of the last picture delivered
};

}  // namespace orvideo
