// The benchmark's host: it starts the engine, draws nothing, and measures text at a fixed advance (a
// character is half the font size wide). Everything goes through the C interface.
//
// Its fonts are as high as their size, unless `tall_fonts` makes them as real ones are: a line of the size
// and 2 pixels more, an ascent of the size and a descent of 2.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orvane/orvane.h"

namespace orvane::bench {

class BenchHost {
public:
    static constexpr float kFrameSeconds = 1.0f / 60;

    explicit BenchHost(bool tall_fonts = false);
    ~BenchHost();
    BenchHost(const BenchHost&) = delete;
    BenchHost& operator=(const BenchHost&) = delete;

    // A new window of 1920x1080, in place of the last one.
    void open_window();
    // Loads the page and runs frames until one is submitted; false when none comes.
    bool load(const std::vector<uint8_t>& page);
    // One frame: tick, update and paint.
    void frame();
    // Runs frames until the page has had the time to finish its load.
    void settle();
    void run_script(const char* code);
    void send_rpc(const char* text);
    // What a host that forwards its input every frame calls before the frame.
    void move_mouse(int x, int y);
    void read_window_info();

    int submissions() const;

private:
    OvWindow* window_ = nullptr;
};

}  // namespace orvane::bench
