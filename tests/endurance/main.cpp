// Rounds of creating a window, loading a page that uses every feature, feeding it random input and
// destroying it at a random moment, mid-load too. Every few rounds it writes down the heap and the resident
// memory; after the warm-up the heap must stay within a bound, and at the end every host allocation, font,
// texture and file must have been given back. docs/performance.md tells how to run it.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "EnduranceHost.h"
#include "support/LoopbackServers.h"

// Being weak, its address is null when no sanitizer runtime is linked, and heap_bytes tests for
// that.
extern "C" __attribute__((weak)) size_t __sanitizer_get_current_allocated_bytes();

namespace orvane::endurance {
namespace {

constexpr float kFrameSeconds = 1.0f / 60;
constexpr uint32_t kWindowId = 1;
// Must be one of the keys that page_files sets, as run fetches the compiled page with files.at,
// which throws for an unknown key.
constexpr std::string_view kPageAddress = "unity://endurance/index.html";

// Zero in sample_every or warm_up means that the value is derived from the number of rounds, which
// parse_options does after it has read all arguments.
struct Options {
    int rounds = 40;
    uint32_t seed = 1;
    int sample_every = 0;           // 0: a twentieth of the rounds
    int warm_up = 0;                // 0: a fifth of the rounds, at least 10
    int64_t slack_kib = 48;         // How far the heap may grow after the warm-up whatever the rounds,
    int64_t per_round_bytes = 128;  // and how much more for each round since.
    int frame_us = 1000;  // The real time each frame takes at least, for the page's timers and the network.
    bool servers = true;
    std::string curve;       // A file for the samples, as CSV.
    int64_t leak_bytes = 0;  // Held back each round, to show that the bound catches a leak.
};

// The defaults in parentheses repeat those in Options and in parse_options, so a change there
// needs one here.
constexpr const char* kUsage = R"(Usage: orvane-endurance [options]

Creates a window, loads a page that uses every feature, feeds it random input, destroys it at a random moment,
and does that again. Fails when the heap grows by more than the bound after the warm-up, or when anything that
the engine took from the host is not given back.

  --rounds N         how many windows (40)
  --seed N           the seed of the random choices (1)
  --sample-every N   rounds between samples of memory (a twentieth of the rounds)
  --warm-up N        rounds before the heap must stay flat (a fifth of the rounds, at least 10)
  --slack-kib N      how far the heap may grow after the warm-up, whatever the rounds (48)
  --per-round N      and how many bytes more for each round after it (128)
  --frame-us N       the real time that a frame takes at least, in microseconds (1000)
  --curve FILE       write the samples there, as CSV
  --no-servers       no requests or sockets to the servers on loopback
  --leak N           hold on to N bytes more each round, as a leak would
)";

// Gives nothing for an unknown option, an option without its value, or a number outside its range;
// main then prints the usage.
std::optional<Options> parse_options(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        // Reads the argument after the option and moves `i` past it, so the loop does not take the
        // value for an option. The type of `out` decides what is accepted: a minus sign fails for
        // the unsigned seed.
        const auto number = [&](auto& out) {
            if (i + 1 >= argc) return false;
            const std::string_view text = argv[++i];
            return std::from_chars(text.data(), text.data() + text.size(), out).ec == std::errc{};
        };
        bool ok = true;
        // A --curve at the very end has no file name after it, does not match its own branch, and
        // falls through to the last else, which refuses it.
        if (name == "--rounds")
            ok = number(options.rounds) && options.rounds > 0;
        else if (name == "--seed")
            ok = number(options.seed);
        else if (name == "--sample-every")
            ok = number(options.sample_every) && options.sample_every > 0;
        else if (name == "--warm-up")
            ok = number(options.warm_up);
        else if (name == "--slack-kib")
            ok = number(options.slack_kib) && options.slack_kib >= 0;
        else if (name == "--per-round")
            ok = number(options.per_round_bytes) && options.per_round_bytes >= 0;
        else if (name == "--frame-us")
            ok = number(options.frame_us) && options.frame_us >= 0;
        else if (name == "--curve" && i + 1 < argc)
            options.curve = argv[++i];
        else if (name == "--leak")
            ok = number(options.leak_bytes) && options.leak_bytes >= 0;
        else if (name == "--no-servers")
            options.servers = false;
        else
            ok = false;
        if (!ok) return std::nullopt;
    }
    // Done after the loop, because --rounds may come after other options. The default of 40 rounds
    // gives a sample every 2 rounds and a warm-up of max(10, 8) = 10; 400 rounds give 20 and 80.
    // The lower limit of 1 keeps short runs from a division by zero in `round % sample_every`.
    if (options.sample_every == 0) options.sample_every = std::max(1, options.rounds / 20);
    if (options.warm_up == 0) options.warm_up = std::max(10, options.rounds / 5);
    return options;
}

// A file that cannot be opened gives an empty string, and the host then answers the page's request
// for it as not found.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The page as the host serves it: compiled where ofbs has compiled it, the rest from the sources.
std::map<std::string, std::string> page_files() {
    // The three directories are fixed at compile time by macros.
    const std::filesystem::path built = ORVANE_ENDURANCE_BUILT, source = ORVANE_ENDURANCE_SOURCE,
                                images = ORVANE_IMAGE_FIXTURES;
    std::map<std::string, std::string> files;
    const std::string prefix = "unity://endurance/";
    // The page keeps its .html address although the bytes are the compiled ones; the same goes for
    // the child and the script.
    files[prefix + "index.html"] = read_file(built / "index.ofbs");
    files[prefix + "child.html"] = read_file(built / "child.ofbs");
    files[prefix + "app.js"] = read_file(built / "app.js.ofbs");
    files[prefix + "style.css"] = read_file(source / "style.css");
    for (const char* name : {"clip.mp4", "tone.wav"})
        files[prefix + "media/" + name] = read_file(source / "media" / name);
    for (const char* name : {"quad.png", "quad.jpg", "cycle.gif", "quad.webp", "grey.png", "jump.json"})
        files[prefix + "images/" + name] = read_file(images / name);
    return files;
}

int64_t heap_bytes() {
    // A sanitizer brings its own allocator, whose blocks mallinfo2 does not see.
    if (__sanitizer_get_current_allocated_bytes)
        return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
    const struct mallinfo2 info = mallinfo2();
    // Bytes in use in the arenas plus the large blocks that malloc maps on their own. Free memory
    // that malloc keeps for later is left out, so the bound measures what is held rather than what
    // was once needed.
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

// The second number in statm is the resident size in pages: 5000 pages of 4096 bytes are 20480000
// bytes. It is reported but has no bound, since freed memory need not go back to the system.
int64_t resident_bytes() {
    std::ifstream statm("/proc/self/statm");
    int64_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// One round's random choices.
class Round {
public:
    // Each round has its own generator, so its choices depend on the seed and the round and not on
    // how many draws earlier rounds made. Seed 1 and round 3 give 1000006. The unsigned product
    // may wrap, which is well defined.
    Round(uint32_t seed, int round) : random_(seed * 1000003u + static_cast<uint32_t>(round)) {}

    // The distribution includes both ends, hence limit - 1: below(4) gives 0 to 3. The limit must
    // be at least 1.
    int below(int limit) { return std::uniform_int_distribution<int>(0, limit - 1)(random_); }
    // chance(25) holds for the 25 values 0 to 24 out of 100.
    bool chance(int percent) { return below(100) < percent; }

    // A few things that a player and a game do within one frame.
    void feed(EnduranceHost& host, OvWindow* window, uint32_t width, uint32_t height) {
        static constexpr uint32_t kKeys[] = {8, 9, 13, 27, 32, 37, 38, 39, 40, 46, 65, 66, 90, 112};
        static constexpr const char* kTexts[] = {"a",
                                                 "hello",
                                                 "\xc3\xa9t\xc3\xa9",
                                                 "\xf0\x9f\x98\x80",
                                                 "",
                                                 "12345678901234567890123456789012345678901234567890"};
        static constexpr const char* kFocus[] = {"name", "secret", "amount", "notes", "agree", "choice"};
        // Points reach 20 pixels past each edge: a width of 320 gives -20 to 339. The size is the
        // one the round began with, so after a resize in case 9 points may lie farther out or
        // cover only part of the window.
        const auto x = [&] { return below(static_cast<int>(width) + 40) - 20; };
        const auto y = [&] { return below(static_cast<int>(height) + 40) - 20; };
        // Between zero and three events each frame, so some frames go by without input.
        for (int count = below(4); count > 0; --count) {
            switch (below(14)) {
                case 0:
                case 1: OvOnMouseEvent(window, x(), y(), 0, 0, 0, false); break;
                case 2: {
                    // Held in constants so that the press and the release belong together: the
                    // release lands at most two pixels to the right, which makes a click with a
                    // slight slip.
                    const int at_x = x(), at_y = y();
                    OvOnMouseEvent(window, at_x, at_y, 0, 0, OV_BUTTON_PRIMARY, true);
                    OvOnMouseEvent(window, at_x + below(3), at_y, 0, 0, OV_BUTTON_PRIMARY, false);
                    break;
                }
                // The two values after the position run from -3 to 3 and from -1 to 1, and both
                // may be zero.
                case 3: OvOnMouseEvent(window, x(), y(), below(7) - 3, below(3) - 1, 0, false); break;
                case 4: {
                    const uint32_t key = kKeys[below(std::size(kKeys))];
                    // One modifier bit in about a fifth of the cases, otherwise none. The same
                    // value goes to the press and the release.
                    const auto modifiers = static_cast<uint8_t>(chance(20) ? 1u << below(8) : 0);
                    OvOnKeyEvent(window, key, modifiers, true);
                    OvOnKeyEvent(window, key, modifiers, false);
                    break;
                }
                case 5:
                case 6:
                    // The flag follows the engine's own requests to show and hide the input, so
                    // text is sent only while the page has asked for it.
                    if (host.input_shown()) {
                        OvOnKeyBoardInput(window, kTexts[below(std::size(kTexts))], chance(20), chance(10),
                                          chance(20));
                    }
                    break;
                case 7: {
                    // The page may still be loading.
                    const std::string code = "document.getElementById('" +
                                             std::string(kFocus[below(std::size(kFocus))]) + "')?.focus()";
                    // The ?. in the script makes an element that is not there yet a no-op instead
                    // of a script error, which would fail the run.
                    OvDoString(window, code.c_str(), "endurance.js", false);
                    break;
                }
                case 8: OvOnTouchEvent(window, x(), y(), static_cast<uint32_t>(below(3)), below(5)); break;
                // Widths run from 200 to 1399 and heights from 150 to 849, well within what
                // OvUpdateResolution takes.
                case 9: OvUpdateResolution(window, 200 + below(1200), 150 + below(700)); break;
                case 10: OvSendMessage(window, "message from the game"); break;
                case 11: OvOnRpcMessage(window, "{\"rpc\": 1}"); break;
                case 12:
                    // Half of the time the stick's axis, otherwise a number from 1 to 15. The
                    // value lies between -1.00 and 0.99.
                    OvOnGamepadEvent(window, chance(50) ? OV_GAMEPAD_STICK_Y : 1 + below(15), 0,
                                     static_cast<float>(below(200) - 100) / 100, chance(50));
                    break;
                // The only draw left is 13. The braces in the script keep `s` local to the block,
                // so running it again does not declare the same constant twice, and the test for
                // `s` covers a page that has not loaded.
                default:
                    OvDoString(window,
                               "{ const s = document.getElementById('scroller'); if (s) s.scrollTop += 7; }",
                               "e.js", false);
            }
        }
    }

private:
    // Every draw advances this state, so an added or removed choice changes everything the round
    // draws after it.
    std::mt19937 random_;
};

// One line of the report and of the curve. The sizes are in bytes and become KiB only when
// written.
struct Sample {
    int round;
    int64_t heap, resident;
    int64_t fonts, textures, vector_textures;
};

// Reports a failure and goes on, so that one run shows all that is wrong. Callers share one
// failure count, and run returns it.
bool check(bool condition, const char* what, int64_t value, int& failures) {
    if (!condition) {
        std::fprintf(stderr, "FAILED: %s (%lld)\n", what, static_cast<long long>(value));
        ++failures;
    }
    return condition;
}

// Returns the number of failed checks. The rounds come first, then the checks on what the host got
// back, and last the growth of the heap, which needs the measurements of all rounds.
int run(const Options& options) {
    // Declared outside the host's block so that the servers outlive the engine and its last
    // connections.
    std::unique_ptr<test::LoopbackServers> servers;
    std::map<std::string, std::string> globals;
    if (options.servers) {
        servers = std::make_unique<test::LoopbackServers>();
        globals = {{"http", servers->http}, {"ws", servers->ws}};
    }
    // The video module reads files itself, by their path.
    globals["media"] = "file://" + (std::filesystem::path(ORVANE_ENDURANCE_SOURCE) / "media/").string();
    const std::map<std::string, std::string> files = page_files();
    const std::string compiled = files.at(std::string(kPageAddress));
    int failures = 0;
    std::vector<Sample> samples;
    // The bound is computed from every round, while `samples` holds only the rounds that are
    // printed.
    std::vector<int64_t> heaps;  // After each round.
    // Lives until run returns, so that what --leak holds back is still on the heap when the growth
    // is measured.
    std::vector<std::string> leaked;
    {
        EnduranceHost host(files, globals);
        OvOnGamepadConnected(0, "endurance pad");
        // One window for each round, while the engine itself runs on through all of them: whatever
        // a window leaves behind adds up in the heap.
        for (int round = 0; round < options.rounds; ++round) {
            Round choices(options.seed, round);
            OvWindow* window = host.create_window(kWindowId);
            // Between 320 and 1279 wide, and between 240 and 719 high.
            const auto width = static_cast<uint32_t>(320 + choices.below(960));
            const auto height = static_cast<uint32_t>(240 + choices.below(480));
            OvSetResolution(window, width, height);
            // Four pages in five load through the host's load_file; the others are handed over as
            // bytes under the same address, so both ways of loading are covered.
            if (choices.chance(80)) {
                OvLoadUrl(window, std::string(kPageAddress).c_str());
            } else {
                OvLoadPageFromData(window, reinterpret_cast<const uint8_t*>(compiled.data()),
                                   static_cast<int32_t>(compiled.size()), std::string(kPageAddress).c_str());
            }
            // A quarter of the windows go while their page is still loading.
            const int life = choices.chance(25) ? choices.below(6) : 10 + choices.below(290);
            // How many steps the last frame takes, 0 to 3. A short life is 0 to 5 frames and a
            // long one 10 to 299, counted before that last frame.
            const int last_step = choices.below(4);
            for (int frame = 0; frame <= life; ++frame) {
                // Each frame but the last goes through all its steps; the last stops after
                // `last_step`, so that the window is destroyed between any two of them. With 2,
                // the engine ticks, mounts are answered and input is fed, but nothing is updated
                // or painted. As it is at most 3, no round ends just after a paint.
                const int steps = frame == life ? last_step : 4;
                if (steps > 0) OvTickPlugin(kFrameSeconds);
                if (steps > 1) host.answer_mounts();
                if (steps > 1) choices.feed(host, window, width, height);
                if (steps > 2) OvUpdateWindow(window, kFrameSeconds);
                if (steps > 3) OvPaintWindow(window);
                if (steps > 3) host.run_child(kFrameSeconds);
                // Timers and the network keep the clock's time, not the frames'.
                if (options.frame_us > 0)
                    std::this_thread::sleep_for(std::chrono::microseconds(options.frame_us));
            }
            host.destroy_window();
            // A string of N bytes each round: with N = 4096 the heap should rise by at least 4 KiB
            // a round, far beyond the default 128 bytes.
            if (options.leak_bytes > 0) leaked.emplace_back(static_cast<size_t>(options.leak_bytes), 'x');
            // Host memory, the child and attachments belong to a window and must be back as soon
            // as it is gone. Fonts and textures are checked only after the engine has stopped.
            check(host.counts().blocks.live == 0, "a destroyed window gives back all of its host memory",
                  host.counts().blocks.live, failures);
            check(host.counts().children.live == 0, "a destroyed window takes its child with it",
                  host.counts().children.live, failures);
            check(host.counts().attachments.live == 0, "a destroyed window releases every attachment",
                  host.counts().attachments.live, failures);
            // What the window left running, such as a request or a socket that closes, comes to its end.
            for (int tick = 0; tick < 3; ++tick) OvTickPlugin(kFrameSeconds);

            // Measured after the window is gone and the ticks have run, so that rounds are
            // compared in the same state.
            heaps.push_back(heap_bytes());
            // `round` counts from 0 and the report from 1: 40 rounds with a sample every 2 give 1,
            // 3 and so on to 39, and then 40, because the last round is sampled in any case.
            if (round % options.sample_every == 0 || round + 1 == options.rounds) {
                samples.push_back({round + 1, heaps.back(), resident_bytes(), host.counts().fonts.live,
                                   host.counts().textures.live, host.counts().vector_textures.live});
                const Sample& last = samples.back();
                std::printf(
                    "round %5d  heap %8lld KiB  resident %8lld KiB  fonts %3lld  textures %3lld  canvas "
                    "%3lld\n",
                    last.round, static_cast<long long>(last.heap / 1024),
                    static_cast<long long>(last.resident / 1024), static_cast<long long>(last.fonts),
                    static_cast<long long>(last.textures), static_cast<long long>(last.vector_textures));
                // Flushed so that the progress of a long run shows even when the output goes to a
                // file or a pipe.
                std::fflush(stdout);
            }
        }
        OvOnGamepadDisconnected(0);
        // Called here rather than left to the destructor, because the counts must be read after
        // the engine has stopped and while the host still exists.
        host.shutdown();
        const HostCounts& counts = host.counts();
        std::printf(
            "frames %lld, host blocks %lld, text inputs shown %lld, files read %lld, textures made %lld, "
            "fonts made %lld, "
            "canvas textures made %lld, attachments mounted %lld, child windows %lld, textures released "
            "unmade %lld, warnings "
            "%lld, "
            "script errors %lld\n",
            static_cast<long long>(counts.frames), static_cast<long long>(counts.blocks.made),
            static_cast<long long>(counts.input_shown), static_cast<long long>(counts.files.made),
            static_cast<long long>(counts.textures.made), static_cast<long long>(counts.fonts.made),
            static_cast<long long>(counts.vector_textures.made),
            static_cast<long long>(counts.attachments.made), static_cast<long long>(counts.children.made),
            static_cast<long long>(counts.unmade_textures_released), static_cast<long long>(counts.warnings),
            static_cast<long long>(counts.script_errors));
        std::printf("extension loads %lld, of which unloaded by the page %lld; media played %lld times\n",
                    static_cast<long long>(counts.extensions.made),
                    static_cast<long long>(counts.extensions.made - counts.extensions.live),
                    static_cast<long long>(counts.played));
        // These three guard against a run that passes because the page did nothing. They need one
        // success over all rounds, so a run of very few rounds may fail them by chance.
        check(counts.played > 0, "the page plays its clip and its sound", 0, failures);
        check(counts.children.made > 0, "the page opens a child window", 0, failures);
        check(counts.extensions.made > 0, "the page loads its extension", 0, failures);
        // Only printed: how many answers arrive depends on the timing of the network.
        if (options.servers) {
            std::printf("requests answered %lld, socket echoes %lld\n",
                        static_cast<long long>(counts.answered), static_cast<long long>(counts.echoed));
        }
        for (const std::string& problem : host.problems()) std::printf("  log: %s\n", problem.c_str());
        // Once the engine has stopped, everything it took from the host is back.
        check(counts.blocks.live == 0, "host memory is given back", counts.blocks.live, failures);
        check(counts.fonts.live == 0, "fonts are given back", counts.fonts.live, failures);
        check(counts.textures.live == 0, "textures are given back", counts.textures.live, failures);
        check(counts.vector_textures.live == 0, "canvas textures are given back", counts.vector_textures.live,
              failures);
        check(counts.attachments.live == 0, "attachments are released", counts.attachments.live, failures);
        check(counts.files.live == 0, "files read through the host are given back", counts.files.live,
              failures);
        // Includes clips and sounds that failed, which external_message counts as script errors.
        check(counts.script_errors == 0, "the page and the host's scripts run without an error",
              counts.script_errors, failures);
        check(counts.unknown_releases == 0, "nothing is given back that was not handed out, or twice",
              counts.unknown_releases, failures);
    }

    if (!options.curve.empty()) {
        std::ofstream out(options.curve);
        out << "round,heap_kib,resident_kib,fonts,textures,canvas_textures\n";
        for (const Sample& sample : samples) {
            out << sample.round << ',' << sample.heap / 1024 << ',' << sample.resident / 1024 << ','
                << sample.fonts << ',' << sample.textures << ',' << sample.vector_textures << '\n';
        }
    }

    // After the warm-up the heap stays flat. It swings with what the script engine and the caches hold at
    // the moment, so the first and the last quarter of the rounds since are each taken by their lowest and
    // their highest value: the heap has grown only where both have. The bound grows with the rounds between
    // them, so that a leak of a little per round fails a long run as surely as a large one fails a short.
    const int settled_rounds = static_cast<int>(heaps.size()) - options.warm_up;
    // Eight settled rounds give stretches of two, the least in which a low and a high can differ.
    // A shorter run skips the heap check.
    if (settled_rounds >= 8) {
        const int stretch = settled_rounds / 4;
        // With 40 rounds and a warm-up of 10 there are 30 settled rounds and a stretch of 7:
        // `first` covers rounds 11 to 17 and `last` rounds 34 to 40.
        const auto first = heaps.begin() + options.warm_up, last = heaps.end() - stretch;
        const auto [first_low, first_high] = std::minmax_element(first, first + stretch);
        const auto [last_low, last_high] = std::minmax_element(last, heaps.end());
        // If the first stretch spans 1000 to 1400 KiB and the last 1040 to 1390, the lows rose by
        // 40 and the highs fell by 10, so the growth is -10 and passes. A true leak lifts both.
        const int64_t growth = std::min(*last_low - *first_low, *last_high - *first_high) / 1024;
        // The distance from the start of one stretch to the start of the other: 30 - 7 = 23 rounds
        // in the example above.
        const int apart = settled_rounds - stretch;
        // For those 23 rounds, 128 * 23 / 1024 is 2 in whole KiB, so the bound is 50 KiB. A run of
        // 1000 rounds has 600 rounds between its stretches and a bound of 48 + 75 = 123 KiB.
        const int64_t bound = options.slack_kib + options.per_round_bytes * apart / 1024;
        std::printf(
            "heap in rounds %d to %d: %lld to %lld KiB; in rounds %d to %d: %lld to %lld KiB; growth %lld "
            "KiB "
            "(bound %lld KiB)\n",
            options.warm_up + 1, options.warm_up + stretch, static_cast<long long>(*first_low / 1024),
            static_cast<long long>(*first_high / 1024), options.rounds - stretch + 1, options.rounds,
            static_cast<long long>(*last_low / 1024), static_cast<long long>(*last_high / 1024),
            static_cast<long long>(growth), static_cast<long long>(bound));
        check(growth <= bound, "the heap stays within its bound after the warm-up", growth, failures);
    }
    // And so do the host's resources.
    const auto settled = std::find_if(samples.begin(), samples.end(),
                                      [&](const Sample& sample) { return sample.round > options.warm_up; });
    // The first sample after the warm-up is the baseline. There is none when the warm-up is as
    // long as the run, and then this check is skipped.
    if (settled != samples.end()) {
        int64_t most_textures = settled->textures, most_fonts = settled->fonts;
        for (auto sample = settled; sample != samples.end(); ++sample) {
            most_textures = std::max(most_textures, sample->textures);
            most_fonts = std::max(most_fonts, sample->fonts);
        }
        // Allows two more than the baseline at any later sample: with 5 at first, 7 passes and 8
        // fails.
        check(most_textures <= settled->textures + 2, "textures do not pile up", most_textures, failures);
        check(most_fonts <= settled->fonts + 2, "fonts do not pile up", most_fonts, failures);
    }
    return failures;
}

}  // namespace
}  // namespace orvane::endurance

// Exits with 0 when every check held, 1 when any failed and 2 when the arguments were not
// understood.
int main(int argc, char** argv) {
    using namespace orvane::endurance;
    const std::optional<Options> options = parse_options(argc, argv);
    if (!options) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // The count itself is not returned, because an exit status keeps only its low eight bits, and
    // 256 failures would read as success.
    return run(*options) == 0 ? 0 : 1;
}
