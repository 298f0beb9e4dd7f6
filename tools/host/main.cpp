// orvane-host: runs a page without a display, through the C interface alone.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <thread>

#include "Host.h"

namespace host {
namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// The process's exit codes, 0 to 2. main returns kBadUsage for any runtime error that reaches it,
// not just for bad arguments.
enum ExitCode { kSuccess, kPageFailed, kBadUsage };

constexpr Seconds kLongestLoad{60};
constexpr Seconds kLongestInput{600};
constexpr Seconds kLongestSettling{5};
constexpr int kQuietFramesWhenSteady = 15;

// Runs frames in real time until `done` or the time is up; false in the latter case.
bool run_in_real_time(Host& host, Seconds limit, auto done) {
    // Pacing is by planned start times, so the time a frame takes is not added to the wait. After
    // a slow frame the plan moves up to the present, and missed frames are not made up in a burst.
    constexpr auto kFrameTime = std::chrono::nanoseconds(std::chrono::seconds(1)) / kFramesPerSecond;
    const Clock::time_point start = Clock::now();
    for (Clock::time_point next = start; next - start < limit;
         next = std::max(next + kFrameTime, Clock::now())) {
        std::this_thread::sleep_until(next);
        host.run_frame();
        // A host that wants to stop also gives true, so callers that care must ask should_stop()
        // afterwards.
        if (host.should_stop() || done()) return true;
    }
    return false;
}

// Lets files arrive in the same frame on every run, however fast the frames go. A worker may be waiting for
// a frame itself, hence the limit.
void wait_for_workers(Host& host) {
    const Clock::time_point limit = Clock::now() + std::chrono::milliseconds(500);
    while (host.is_loading_in_background() && Clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void play_and_settle(Host& host) {
    if (!host.input.is_finished()) {
        if (!run_in_real_time(host, kLongestInput, [&] { return host.input.is_finished(); })) {
            host.print("error", "input timed out: " + host.options.input);
            host.failed = true;
        }
        if (host.should_stop()) return;
        // Input may have changed the page just now, so the quiet frames are counted afresh.
        host.frames_since_submission = 0;
    }
    // The result is ignored on purpose: a page that animates without end is not a failure, and is
    // taken as it stands after kLongestSettling.
    run_in_real_time(host, kLongestSettling, [&] {
        return host.frames_since_submission >= kQuietFramesWhenSteady && !host.is_loading_in_background();
    });
}

void run_page(Host& host) {
    const Options& options = host.options;
    const auto has_loaded = [&] { return host.main_window().loaded; };
    // A fixed running time takes precedence over a frame count, and skips the wait for the load
    // and the input's time limit.
    if (options.seconds) {
        run_in_real_time(host, Seconds(*options.seconds), [] { return false; });
        return;
    }
    wait_for_workers(host);
    if (!run_in_real_time(host, kLongestLoad, has_loaded)) {
        host.print("error", "load timed out: " + options.url);
        host.failed = true;
    } else if (options.frames) {
        // The frame in which the load was seen counts as the first, so a count of 3 runs two more.
        // These frames are not paced by the clock.
        for (uint32_t frame = 1; frame < *options.frames && !host.should_stop(); ++frame) {
            wait_for_workers(host);
            host.run_frame();
        }
    } else if (!host.should_stop()) {
        play_and_settle(host);
    }
}

void save_results(Host& host) {
    if (!host.options.screenshot.empty()) host.save_screenshot(host.options.screenshot);
    if (const std::string& path = host.options.dump_frame; !path.empty()) {
        std::ofstream file(path);
        // Flushed before the test below, so that an error in writing the last bytes is noticed
        // too.
        file << describe_frame(host.main_window().frame) << std::flush;
        if (!file) throw UsageError("cannot write " + path);
    }
}

// A new folder that is removed with all it holds.
class TemporaryFolder {
public:
    // create_directory gives false for a folder that already exists, and another number is drawn.
    // Other errors throw and end the loop.
    TemporaryFolder() {
        do {
            path_ = std::filesystem::temp_directory_path() /
                    ("orvane-host-" + std::to_string(std::random_device()()));
        } while (!std::filesystem::create_directory(path_));
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        // The overload with an error code does not throw for a file that cannot be removed, which
        // would end the program from within a destructor.
        std::filesystem::remove_all(path_, ignored);
    }
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

ExitCode run(Options options) {
    if (options.help) {
        std::cout << usage();
        return kSuccess;
    }
    // Declared before the host and so destroyed after it: the folder outlasts whatever the host
    // still does with its files while closing.
    std::optional<TemporaryFolder> caches;
    if (options.writable_path.empty()) options.writable_path = caches.emplace().path();

    Host host(options);
    run_page(host);
    save_results(host);
    return host.failed ? kPageFailed : kSuccess;
}

}  // namespace
}  // namespace host

int main(int argc, char** argv) {
    host::ExitCode code = host::kBadUsage;
    try {
        code = host::run(host::parse_options({argv + 1, argv + argc}));
    } catch (const std::runtime_error& error) {
        std::cerr << "orvane-host: " << error.what() << "\nTry orvane-host --help.\n";
    }
    // By now run() has returned or been unwound, so its host and the fonts it held are gone.
    // Standing after the try block, this happens after a caught error too.
    host::release_font_caches();
    return code;
}
