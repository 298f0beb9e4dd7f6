// Renders the frames of one Lottie animation on a thread of its own. rlottie may never finish a frame, and
// a call into it cannot be stopped, so the host's thread waits for frames for a bounded time only and goes
// on without them: the element keeps showing the last frame that finished (docs/images.md).
//
// The host's thread waits for a frame only while the animation renders fast: all the animations of one host
// frame share kPaintWait, and one whose frame has taken longer than kSlowFrame is not waited for until one
// of its frames takes less again. Its frames show at the first paint after they finish. The first frame of
// a size, which may take longer and has nothing to stand in for it, is waited for until it has taken
// kPaintWait.
//
// Nothing that a render uses can be freed under it: the thread owns the pixels that it renders into, and
// shares the animation with the renderer and its clients, so that whoever lets go last frees it. Teardown
// waits for a render only until it has taken kPaintWait: a thread that is still inside rlottie then is left
// to itself, and frees what it holds if it ever comes back. rlottie's own caches are never destroyed, so
// that such a thread never meets them freed at exit.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace rlottie {
class Animation;
}

namespace orvane {

class LottieRenderer {
public:
    // What the host's thread waits for frames in one host frame, for all the animations together.
    static constexpr std::chrono::milliseconds kPaintWait{500};
    // Longer than an ordinary frame ever takes, and half a frame of the game at 60 Hz. A frame of a size
    // rendered before that takes longer, with the changes made before it, is waited for no more, nor are
    // the animation's next frames until one takes less.
    static constexpr std::chrono::milliseconds kSlowFrame{8};

    struct Frame {
        uint32_t number;
        uint32_t width;
        uint32_t height;
        std::vector<uint32_t> pixels;  // Premultiplied ARGB words, as rlottie renders them.
    };

    // How often and how long the host's thread has waited for frames, since the process started.
    struct Waits {
        uint64_t count = 0;
        std::chrono::steady_clock::duration time{};
    };
    static Waits waits();

    // The frames of one element. Host's thread.
    class Client {
    public:
        ~Client();
        Client(const Client&) = delete;
        Client& operator=(const Client&) = delete;

        // Asks for a frame, in place of the one asked for before if that has not started, and waits for it
        // while the animation renders fast and the host frame's wait lasts.
        void request(uint32_t frame, uint32_t width, uint32_t height);
        // The last frame finished since the last call.
        std::optional<Frame> take();
        // A frame has been asked for that has not been taken yet.
        bool awaiting() const;
        // As the renderer's `stalled`.
        bool stalled() const;
        // Made by this renderer. Its state lives as long as the client, so that no other can take its place.
        bool is_of(const LottieRenderer& renderer) const { return state_ == renderer.state_; }

    private:
        friend class LottieRenderer;
        struct Slot;
        struct State;
        Client(std::shared_ptr<State> state, std::shared_ptr<Slot> slot);

        std::shared_ptr<State> state_;
        std::shared_ptr<Slot> slot_;
    };

    explicit LottieRenderer(std::shared_ptr<rlottie::Animation> animation);
    ~LottieRenderer();
    LottieRenderer(const LottieRenderer&) = delete;
    LottieRenderer& operator=(const LottieRenderer&) = delete;

    std::unique_ptr<Client> make_client();
    // Changes the animation on the renderer's thread, before the next frame, in the order of the calls.
    void edit(std::function<void(rlottie::Animation&)> change);
    // A frame has been rendering for longer than kPaintWait.
    bool stalled() const;

private:
    std::shared_ptr<Client::State> state_;
};

}  // namespace orvane
