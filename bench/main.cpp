// orvane-bench: what a frame of the grid page costs, step by step, beside what yoga alone needs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "BenchHost.h"
#include "Instructions.h"
#include "YogaFloor.h"
#include "heap_count.h"

namespace orvane::bench {
namespace {

constexpr char kHelp[] =
    R"(Usage: orvane-bench [--cards N] [--repeat N] [--instructions] [--cache-misses] [--tall-fonts]
                    [--pages FOLDER]

Loads the compiled grid page of N cards (500 or 5000) and times, step by step: the load up to the first
submitted frame, an idle frame, idle frames after the host forwards the mouse to where it was and after it
reads OvGetWindowInfo, the mouse within a card and onto another card, new text in one card, a class that
resizes every card, a frame of animations on every card, the same frame after the host forwards the
mouse, and 10,000 rows removed from the front, from the back, from the middle out and in a random order.
Beside each it gives the floor: yoga alone, doing the same layout.

  --cards N        the page to load (default 500)
  --repeat N       repeats of each step; the median counts (default 11)
  --instructions   also count instructions with callgrind (valgrind must be installed)
  --cache-misses   count them with callgrind's model of the caches, and give the misses of the last level
                   (8 MiB) for each 1,000 instructions
  --tall-fonts     fonts whose lines are taller than their size, as real fonts are: a line of the size and
                   2 pixels more, with a descent of 2 (by default a line is the size)
  --pages FOLDER   where grid_N.ofbs is (default: the build's bench folder)
)";

// Set up the page's answers to the steps' messages.
constexpr char kPageScript[] = R"(
globalThis.onRPCMessage = (text) => {
    const grid = document.getElementById("grid");
    const rows = document.getElementById("rows");
    if (text === "compact") grid.className = grid.className === "grid" ? "grid compact" : "grid";
    else if (text === "pulse") grid.className = "grid pulse";
    else if (text.startsWith("rows")) addRows(text.slice(5));
    else if (text === "front") { while (rows.firstChild) rows.removeChild(rows.firstChild); document.body.removeChild(rows); }
    else if (text === "back") { while (rows.lastChild) rows.removeChild(rows.lastChild); document.body.removeChild(rows); }
    else if (text === "ordered") {
        // Dropped here, so that the rows are freed within the step, as they are from the front and the back.
        const order = removalOrder;
        removalOrder = null;
        for (const row of order) rows.removeChild(row);
        document.body.removeChild(rows);
    }
    else document.getElementById("probe").textContent = text;
};
let removalOrder = null;
// Below the window and out of the flow, so that the grid keeps its layout. With an order, "middle" or
// "random", the rows are also listed in the order in which "ordered" takes them off.
function addRows(order) {
    const rows = document.body.appendChild(document.createElement("div"));
    rows.id = "rows";
    rows.style.cssText = "position: absolute; left: 0px; top: 1080px; width: 200px";
    for (let index = 0; index < 10000; ++index) {
        rows.appendChild(document.createElement("div")).textContent = "row " + index;
    }
    if (!order) return;
    const all = Array.from(rows.children);
    if (order === "middle") {
        // Always the middle one of those that are left: the middle, then one to each side in turn.
        const middle = all.length >> 1;
        removalOrder = all.map((_, step) => all[step % 2 ? middle - (step + 1) / 2 : middle + step / 2]);
    } else {
        let seed = 12345;
        const next = () => (seed = (Math.imul(seed, 1103515245) + 12345) >>> 0) / 4294967296;
        for (let index = all.length - 1; index > 0; --index) {
            const other = Math.floor(next() * (index + 1));
            [all[index], all[other]] = [all[other], all[index]];
        }
        removalOrder = all;
    }
}
)";

// Where the mouse rests, on a card, and where it goes next, on the card to the right of that one. The card
// itself, beside its icon, is under the second spot, and two pixels to its right.
constexpr int kMouseX = 100, kMouseY = 100, kNextCard = 76;
// By the sizes in YogaFloor::build(), cards repeat every 76 pixels across and 54 down. The second
// card of the second row then spans x 78 to 150 and y 56 to 106, which holds both (100, 100) and
// (96, 66). Its icon starts at x 105, so 96 and 98 are both left of it. Other card sizes would
// need other spots here.
constexpr int kInCardX = 96, kInCardY = 66;

// What the command line asks for; the values here apply when an option is absent. Bench keeps a
// reference to this object, so it must outlive the benchmark.
struct Options {
    int cards = 500;
    int repeats = 11;
    bool instructions = false;
    bool cache_misses = false;
    bool tall_fonts = false;
    std::string pages = ORVANE_BENCH_PAGES;
    bool help = false;
};

// One row of the table and how to produce it. A function left empty is skipped, and an empty
// `floor` also turns the floor's columns into dashes. `work` is given the number of the repeat, so
// that it can alternate between two positions or pick a fresh text and cause a real change each
// time.
struct Step {
    const char* name;
    double limit = 0;               // Million instructions at 500 cards; none when 0.
    bool same_limit = false;        // The limit holds for any number of cards.
    bool no_allocation = false;     // The limit also asks for no allocation.
    std::function<void()> setup;    // Once, before the repeats.
    std::function<void()> prepare;  // Before each repeat, not measured.
    std::function<void(int)> work;  // One repeat, measured.
    std::function<void()> floor_setup;
    std::function<void()> floor_prepare;
    std::function<void()> floor;  // Yoga's share of the same work; absent when there is no layout.
};

// What one repeat cost. It stays all zero under callgrind, where the dumps carry the result
// instead.
struct Sample {
    double milliseconds = 0;
    uint64_t allocations = 0;
};

// One step's repeats, or its floor's, boiled down. The two optional fields stay empty until run()
// fills them from callgrind's counts, and print as a dash until then.
struct Figures {
    double milliseconds = 0;
    uint64_t allocations = 0;  // The most in one repeat.
    std::optional<double> instructions;
    std::optional<double> misses_a_thousand;  // Last-level misses for each 1,000 instructions.
};

// Works on its own copy, since sorting changes the order. An even number of values gives the upper
// of the two in the middle: 1, 2, 3, 4 gives 3. No values give 0, which is what a step without a
// floor ends up with.
double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::ranges::sort(values);
    return values[values.size() / 2];
}

// Runs the work once and weighs it in one of two ways. Under callgrind it marks the stretch and
// leaves a dump under the label, with neither clock nor heap count. Otherwise it takes the time
// and the growth of the allocation count, which covers every thread of the process and not just
// this one.
template <class Work>
Sample measure(const std::string& label, Work&& work) {
    if (is_under_callgrind()) {
        start_counting();
        work();
        stop_counting(label.c_str());
        return {};
    }
    // Read ahead of the clock, and read again only after the end is taken, so that the counter's
    // own cost stays out of the time.
    const uint64_t allocations = heap_allocations();
    const auto start = std::chrono::steady_clock::now();
    work();
    const auto end = std::chrono::steady_clock::now();
    return {std::chrono::duration<double, std::milli>(end - start).count(), heap_allocations() - allocations};
}

Figures summarise(const std::vector<Sample>& samples) {
    Figures figures;
    std::vector<double> times;
    for (const Sample& sample : samples) {
        times.push_back(sample.milliseconds);
        // The maximum and not the median, because some steps promise no allocation at all: repeats
        // with 0, 0 and 3 must show 3, where a median would show 0.
        figures.allocations = std::max(figures.allocations, sample.allocations);
    }
    figures.milliseconds = median(times);
    return figures;
}

std::vector<uint8_t> read_file(const std::string& path) {
    // A file that cannot be opened reads as no bytes, and run() takes an empty page as its sign of
    // failure.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Owns the host, the page and the yoga tree, and runs the steps on them. The steps all work on the
// same window and tree, so each one begins with what the one before it left.
class Bench {
public:
    Bench(const Options& options, std::vector<uint8_t> page)
        : options_(options), page_(std::move(page)), host_(options.tall_fonts), floor_(options.cards) {
        // One text for each repeat, made ahead so that building the string is not part of the
        // measured work. They all differ, so the probe's text changes every time, and none matches
        // a command of the page's script: "y0" falls through to its last branch.
        for (int i = 0; i < options.repeats; ++i) texts_.push_back("y" + std::to_string(i));
    }

    // The order matters. The first step loads the page and builds the yoga tree that later ones
    // use, the text step installs the script that answers every later message, and the pulse set
    // for the animated frames lasts until the first removal. The functions capture this object, so
    // the steps must not outlive it. Building the list runs nothing, which lets run() ask for it
    // again just to print.
    std::vector<Step> steps() {
        return {
            {.name = "from OvLoadPageFromData to the first submitted frame",
             .limit = 55,
             .prepare = [this] { host_.open_window(); },
             .work = [this](int) { loaded_ = host_.load(page_) && loaded_; },
             .floor_prepare = [this] { floor_.build(); },
             .floor = [this] { floor_.lay_out(); }},
            {.name = "a frame in which nothing changed",
             .limit = 2.0,
             .no_allocation = true,
             .setup = [this] { host_.settle(); },
             .work = [this](int) { host_.frame(); },
             .floor_setup = [this] { floor_.lay_out(); },
             .floor = [this] { floor_.lay_out(); }},
            {.name = "a frame after the mouse is forwarded to where it already was",
             .limit = 0.3,
             .same_limit = true,
             .no_allocation = true,
             .setup =
                 [this] {
                     // The real move happens here, along with any change of hover that it brings,
                     // so the repeats forward a position that the page already has.
                     host_.move_mouse(kMouseX, kMouseY);
                     host_.settle();
                 },
             .work =
                 [this](int) {
                     host_.move_mouse(kMouseX, kMouseY);
                     host_.frame();
                 }},
            {.name = "a frame after OvGetWindowInfo is read",
             .limit = 0.3,
             .same_limit = true,
             .no_allocation = true,
             .work =
                 [this](int) {
                     host_.read_window_info();
                     host_.frame();
                 }},
            {.name = "the mouse moved within the card that it is on, and its frame",
             // The first eight hit tests after a change walk every card, and the next builds the grid's
             // index of its cards by place: all come before the steady moves that the step measures.
             .setup =
                 [this] {
                     // Twelve moves cover the eight walks and the one that builds the index. The
                     // last has an odd number and ends at x 96, and the first repeat goes to 98,
                     // so even that one is a true move.
                     for (int move = 0; move < 12; ++move) {
                         host_.move_mouse(kInCardX + (move % 2 ? 0 : 2), kInCardY);
                         host_.settle();
                     }
                 },
             .work =
                 [this](int repeat) {
                     host_.move_mouse(kInCardX + (repeat % 2 ? 0 : 2), kInCardY);
                     host_.frame();
                 }},
            {.name = "the mouse onto the next card, which takes the hover style, and its frame",
             .work =
                 [this](int repeat) {
                     // Even repeats go to x 176 and odd ones back to 100, so each repeat crosses
                     // to another card. The step before ends on the card at 100, which makes the
                     // first repeat a crossing too.
                     host_.move_mouse(kMouseX + (repeat % 2 ? 0 : kNextCard), kMouseY);
                     host_.frame();
                 }},
            {.name = "new text in one card, and its frame",
             .limit = 8,
             .setup =
                 [this] {
                     // Defines onRPCMessage in the page. Without it, the messages of this step and
                     // of all those after it would find no handler from this script.
                     host_.run_script(kPageScript);
                     host_.settle();
                 },
             .work =
                 [this](int repeat) {
                     // The repeat stays below the count that the constructor made texts for, so
                     // the index is in range.
                     host_.send_rpc(texts_[static_cast<size_t>(repeat)].c_str());
                     host_.frame();
                 },
             .floor = [this] { floor_.change_probe_text(); }},
            {.name = "a class toggled on the container that resizes every card, and its frame",
             .limit = 25,
             .work =
                 [this](int) {
                     // The script flips between "grid" and "grid compact", so every repeat resizes
                     // the cards, one way and then the other, as the floor's toggle does.
                     host_.send_rpc("compact");
                     host_.frame();
                 },
             .floor = [this] { floor_.toggle_compact(); }},
            {.name = "a frame with every card's opacity and transform animating",
             .limit = 10,
             .no_allocation = true,
             .setup =
                 [this] {
                     host_.send_rpc("pulse");
                     // Lets the animations get under way, so that the work of starting them falls
                     // outside the repeats.
                     for (int i = 0; i < 5; ++i) host_.frame();
                 },
             .work = [this](int) { host_.frame(); }},
            {.name = "the same frame after the mouse is forwarded to where it already was, over a card",
             .limit = 12,
             .no_allocation = true,
             // The card under the mouse takes its hover style first.
             .setup =
                 [this] {
                     // The step that crossed between cards may have left the mouse on either of
                     // the two; this brings it back to the first.
                     host_.move_mouse(kMouseX, kMouseY);
                     for (int i = 0; i < 5; ++i) host_.frame();
                 },
             .work =
                 [this](int) {
                     host_.move_mouse(kMouseX, kMouseY);
                     host_.frame();
                 }},
            removal("10,000 rows removed by script from the first to the last, and its frame", "rows",
                    "front"),
            removal("10,000 rows removed by script from the last to the first, and its frame", "rows",
                    "back"),
            removal("10,000 rows removed by script from the middle out, and its frame", "rows middle",
                    "ordered"),
            removal("10,000 rows removed by script in a random order with a fixed seed, and its frame",
                    "rows random", "ordered"),
        };
    }

    // The page's list of 10,000 rows, made before each repeat by `make`, and emptied in the order that
    // `message` asks for. The grid stops animating first.
    Step removal(const char* name, const char* make, const char* message) {
        // The functions outlive this call, so they hold copies of the two pointers. The callers
        // pass string literals, which last as long as the program. No limit and no floor are set,
        // so the table shows dashes for both.
        return {.name = name,
                .setup =
                    [this] {
                        // The script turns any class other than "grid" into "grid", so in the
                        // first of these steps "grid pulse" loses its animation. In the later ones
                        // the class goes to "grid compact" or back, and neither of them is the
                        // pulse.
                        host_.send_rpc("compact");
                        host_.settle();
                    },
                .prepare =
                    [this, make] {
                        // Needed before every repeat, because the work takes away the rows and
                        // their container too. What follows "rows " names the order: "rows middle"
                        // lists 5000, 4999, 5001, 4998 and so on down to row 0, while plain "rows"
                        // makes no list and is emptied from an end. The frame after it keeps the
                        // first layout of the rows out of the measurement.
                        host_.send_rpc(make);
                        host_.frame();
                    },
                .work =
                    [this, message](int) {
                        host_.send_rpc(message);
                        host_.frame();
                    }};
    }

    // Runs every step; the figures come in the order of steps(), the floor's after each step's own.
    std::vector<Figures> run() {
        // Two entries for each step: its own at index * 2 and its floor's at index * 2 + 1.
        // print_table() and the labels in run() count on this layout.
        std::vector<Figures> figures;
        const std::vector<Step> all = steps();
        for (size_t index = 0; index < all.size(); ++index) {
            const Step& step = all[index];
            if (step.setup) step.setup();
            std::vector<Sample> samples;
            for (int repeat = 0; repeat < options_.repeats; ++repeat) {
                if (step.prepare) step.prepare();
                // All repeats of a step carry the same label, such as "step3", by which their
                // dumps are gathered later. The string is made before measure() begins, so it does
                // not count as an allocation of the work.
                samples.push_back(measure("step" + std::to_string(index), [&] { step.work(repeat); }));
            }
            figures.push_back(summarise(samples));

            samples.clear();
            if (step.floor_setup) step.floor_setup();
            // Without a floor the loop does not run and the samples stay empty. The entry pushed
            // below is then all zeros, but it has to be there to keep the pairs in line.
            for (int repeat = 0; step.floor && repeat < options_.repeats; ++repeat) {
                if (step.floor_prepare) step.floor_prepare();
                samples.push_back(measure("floor" + std::to_string(index), step.floor));
            }
            figures.push_back(summarise(samples));
        }
        return figures;
    }

    // The bytes that the loaded page holds, for each of its elements.
    double bytes_an_element() {
        // Opening first closes the window that the steps used, so the reading below has neither
        // the old page in it nor, in the difference, the new window.
        host_.open_window();
        const int64_t before = heap_bytes_in_use();
        host_.load(page_);
        // The first submitted frame can come before the load is done, so the second reading waits
        // for ten more frames.
        host_.settle();
        // The grid's cards, and html, head, style, body and the grid itself.
        const int elements = options_.cards * 4 + 5;
        return static_cast<double>(heap_bytes_in_use() - before) / elements;
    }

    // False once a single load ended without a frame; the figures mean nothing then.
    bool loaded() const { return loaded_; }

private:
    const Options& options_;
    std::vector<uint8_t> page_;
    BenchHost host_;
    YogaFloor floor_;
    std::vector<std::string> texts_;
    // Starts true because each load is combined with it by "and". The load stands on the left of
    // that, so it still runs in every repeat after one has failed.
    bool loaded_ = true;
};

// Gives nothing after printing why when an argument is unknown or a number is not positive. An
// option that needs a value but comes last matches no branch and is reported as bad.
std::optional<Options> parse_options(std::span<char*> arguments) {
    Options options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string argument = arguments[i];
        const bool has_value = i + 1 < arguments.size();
        if (argument == "--help") {
            options.help = true;
        } else if (argument == "--instructions") {
            options.instructions = true;
        } else if (argument == "--cache-misses") {
            // The misses come out of the same callgrind run, so asking for them asks for the
            // instructions too.
            options.instructions = options.cache_misses = true;
        } else if (argument == "--tall-fonts") {
            options.tall_fonts = true;
        } else if (argument == "--cards" && has_value) {
            options.cards = std::atoi(arguments[++i]);
        } else if (argument == "--repeat" && has_value) {
            options.repeats = std::atoi(arguments[++i]);
        } else if (argument == "--pages" && has_value) {
            options.pages = arguments[++i];
        } else {
            std::fprintf(stderr, "orvane-bench: bad argument %s (see --help)\n", argument.c_str());
            return std::nullopt;
        }
    }
    // This also catches text in place of a number: std::atoi makes "abc" 0.
    if (options.cards <= 0 || options.repeats <= 0) {
        std::fprintf(stderr, "orvane-bench: --cards and --repeat need a positive number\n");
        return std::nullopt;
    }
    return options;
}

// The format must take exactly one double. No value prints as a dash, which keeps "not measured"
// apart from a measured 0.
std::string format_number(std::optional<double> value, const char* format) {
    if (!value) return "-";
    char text[32];
    std::snprintf(text, sizeof text, format, *value);
    return text;
}

// Steps that cost under a tenth of a million keep two more digits, so that they can be told apart.
std::string format_instructions(std::optional<double> millions) {
    // 31,200 instructions are 0.0312 million and would print as 0.03 with two digits. Without a
    // value the format is not used.
    return format_number(millions, millions && *millions < 0.1 ? "%.4f" : "%.2f");
}

// Prints one row for each step and expects the figures in the paired order that Bench::run()
// gives, for the same list of steps.
void print_table(const Options& options, const std::vector<Step>& steps, const std::vector<Figures>& figures,
                 double bytes_an_element) {
    // The limits are written for 500 cards. A larger page multiplies them by 12, so 55 becomes
    // 660, apart from those marked same_limit, whose cost should not follow the number of cards.
    const double scale = options.cards > 500 ? 12 : 1;
    std::printf("\n%d cards (%d elements), median of %d repeats%s\n\n", options.cards, options.cards * 4 + 5,
                options.repeats, options.tall_fonts ? ", tall fonts" : "");
    const bool misses = options.cache_misses;
    std::printf(
        "| Step | Limit, M instructions | ms | M instructions |%s Allocations | Floor ms | "
        "Floor M instructions | Floor allocations |\n|---|---|---|---|%s---|---|---|---|\n",
        misses ? " LL misses a 1,000 instructions |" : "", misses ? "---|" : "");
    for (size_t index = 0; index < steps.size(); ++index) {
        const Step& step = steps[index];
        const Figures& own = figures[index * 2];
        const Figures& floor = figures[index * 2 + 1];
        const bool has_floor = static_cast<bool>(step.floor);
        const std::optional<double> limit =
            step.limit > 0 ? std::optional(step.limit * (step.same_limit ? 1 : scale)) : std::nullopt;
        // Brings its own closing bar, as do the two header pieces above, so the column appears or
        // vanishes as a whole and the rows keep matching the header.
        const std::string misses_column =
            misses ? " " + format_number(own.misses_a_thousand, "%.2f") + " |" : std::string();
        // The strings behind these c_str() calls are temporaries that live until the whole call
        // ends. Moving one of the pointers out into a variable would leave it dangling.
        std::printf("| %s | %s%s | %.3f | %s |%s %llu | %s | %s | %s |\n", step.name,
                    format_number(limit, "%.1f").c_str(), step.no_allocation ? ", no allocation" : "",
                    own.milliseconds, format_instructions(own.instructions).c_str(), misses_column.c_str(),
                    static_cast<unsigned long long>(own.allocations),
                    has_floor ? format_number(floor.milliseconds, "%.3f").c_str() : "-",
                    has_floor ? format_number(floor.instructions, "%.2f").c_str() : "-",
                    has_floor ? std::to_string(floor.allocations).c_str() : "-");
    }
    // The memory limit is set for the large page, where the page's fixed share weighs little.
    std::printf("\nThe loaded page holds %.2f KiB an element%s.\n", bytes_an_element / 1024,
                options.cards > 500 ? " (limit 2.5)" : "");
}

// Runs in both processes. The outer one measures time and heap, may start the inner one for
// instructions, and prints the table; the inner one only runs the steps. Exit codes are 2 for bad
// arguments, 1 for a failure and 0 otherwise, and count_instructions() takes anything but 0 from
// the inner run as a failure.
int run(int argc, char** argv) {
    const auto options = parse_options({argv + 1, static_cast<size_t>(argc - 1)});
    if (!options) return 2;
    if (options->help) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    const std::string path = options->pages + "/grid_" + std::to_string(options->cards) + ".ofbs";
    std::vector<uint8_t> page = read_file(path);
    if (page.empty()) {
        std::fprintf(stderr, "orvane-bench: cannot read %s\n", path.c_str());
        return 1;
    }

    // Done before the engine starts, so that the heap counters add as little as possible to the
    // counted instructions.
    if (is_under_callgrind()) stop_heap_counting();
    Bench bench(*options, std::move(page));
    std::vector<Figures> figures = bench.run();
    // Asked before the early return below, so that a page without frames fails the inner run too.
    if (!bench.loaded()) {
        std::fprintf(stderr, "orvane-bench: the page submitted no frame\n");
        return 1;
    }
    // The results already lie in the dumps, and the outer process prints them. Stopping here also
    // keeps the inner run from starting another.
    if (is_under_callgrind()) return 0;
    // Comes after all the steps, since it replaces the window they worked in.
    const double bytes = bench.bytes_an_element();

    if (options->instructions) {
        // Callgrind is slow, and its counts repeat: a few repeats do.
        std::vector<std::string> arguments{
            "--cards", std::to_string(options->cards), "--repeat", "3", "--pages", options->pages};
        // Changes the metrics that text is laid out with, so both runs need the same setting for
        // their columns to describe the same work.
        if (options->tall_fonts) arguments.push_back("--tall-fonts");
        const auto counts = count_instructions(arguments, options->cache_misses);
        if (!counts) {
            std::fprintf(stderr, "orvane-bench: callgrind failed; is valgrind installed?\n");
            return 1;
        }
        // Index 6 looks for "step3" and index 7 for "floor3", the labels that Bench::run() gave. A
        // floor that was not run has no such label, and its figure stays empty.
        for (size_t index = 0; index < figures.size(); ++index) {
            const std::string label = (index % 2 ? "floor" : "step") + std::to_string(index / 2);
            if (const auto found = counts->find(label); found != counts->end()) {
                std::vector<double> instructions, misses;
                for (const Counts& repeat : found->second) {
                    instructions.push_back(repeat.instructions);
                    misses.push_back(repeat.last_level_misses);
                }
                figures[index].instructions = median(instructions) / 1e6;
                // Avoids a division by zero when nothing was counted. For example, 40,000 misses
                // in 20 million instructions are 2 for each 1,000. The two medians are taken
                // apart, so they may come from different repeats.
                if (options->cache_misses && median(instructions) > 0) {
                    figures[index].misses_a_thousand = median(misses) * 1000 / median(instructions);
                }
            }
        }
    }
    print_table(*options, bench.steps(), figures, bytes);
    return 0;
}

}  // namespace
}  // namespace orvane::bench

int main(int argc, char** argv) {
    return orvane::bench::run(argc, argv);
}
