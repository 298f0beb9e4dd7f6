/*
 * Counts instructions with two processes. The outer one, in count_instructions(), starts this same
 * program under valgrind, waits for it, then reads the dump files it left and groups them by
 * label. The inner one learns from is_under_callgrind() that it is being watched and puts
 * start_counting() and stop_counting() around each measured stretch, which leaves one labelled
 * dump. The label is all that joins the two sides.
 */
#include "Instructions.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
// Without valgrind's header no instructions are counted, and the table shows none.
#define RUNNING_ON_VALGRIND 0
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_DUMP_STATS_AT(name) (void)(name)
#endif

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string_view>

extern char** environ;

namespace orvane::bench {
namespace {

constexpr std::string_view kLabelPrefix = "desc: Trigger: Client Request: ";
constexpr std::string_view kEventsPrefix = "events: ";
constexpr std::string_view kSummaryPrefix = "summary: ";

std::vector<std::string> split_words(std::string_view text) {
    std::vector<std::string> words;
    std::istringstream stream{std::string(text)};
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

// Takes the command by copy, as argv needs pointers to writable characters; they stay good because
// the strings are not touched again. Gives the exit code, or -1 when the child could not start or
// was ended by a signal.
int run(std::vector<std::string> command) {
    std::vector<char*> argv;
    for (std::string& part : command) argv.push_back(part.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One dump: its label and its counts. The summary gives a figure for each event that the events line names.
std::optional<std::pair<std::string, Counts>> read_dump(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::string line, label;
    std::vector<std::string> events;
    while (std::getline(file, line)) {
        if (line.starts_with(kLabelPrefix)) label = line.substr(kLabelPrefix.size());
        if (line.starts_with(kEventsPrefix)) events = split_words(line.substr(kEventsPrefix.size()));
        // Relies on the label and the events standing above the summary. A dump without a label,
        // which stop_counting() did not ask for, is passed over. With events "Ir Dr" and figures
        // "1200 300", the instructions are 1200.
        if (line.starts_with(kSummaryPrefix) && !label.empty()) {
            const std::vector<std::string> figures = split_words(line.substr(kSummaryPrefix.size()));
            Counts counts;
            for (size_t index = 0; index < figures.size() && index < events.size(); ++index) {
                const double figure = std::stod(figures[index]);
                if (events[index] == "Ir") counts.instructions = figure;
                // Last-level misses of instruction reads, data reads and data writes. Without the
                // cache model these events are absent and the sum stays 0.
                if (events[index] == "ILmr" || events[index] == "DLmr" || events[index] == "DLmw") {
                    counts.last_level_misses += figure;
                }
            }
            return std::pair(label, counts);
        }
    }
    return std::nullopt;
}

}  // namespace

bool is_under_callgrind() {
    return RUNNING_ON_VALGRIND != 0;
}

void start_counting() {
    // The program starts with collection off (--collect-atstart=no), so this toggle turns it on
    // and the one in stop_counting() turns it off again; the two must be called in pairs.
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
}

void stop_counting(const char* name) {
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT(name);
}

std::optional<std::map<std::string, std::vector<Counts>>> count_instructions(
    const std::vector<std::string>& arguments, bool cache_model) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("orvane-callgrind-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(folder);
    std::vector<std::string> command = {"valgrind", "--tool=callgrind", "-q", "--collect-atstart=no",
                                        "--callgrind-out-file=" + (folder / "dump").string()};
    if (cache_model) {
        command.insert(command.end(),
                       {"--cache-sim=yes", "--I1=32768,8,64", "--D1=32768,8,64", "--LL=8388608,16,64"});
    }
    command.push_back(std::filesystem::read_symlink("/proc/self/exe").string());
    command.insert(command.end(), arguments.begin(), arguments.end());
    const int status = run(command);

    // Dumps are numbered in the order they were made.
    std::map<int, std::pair<std::string, Counts>> dumps;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        // Keeps names such as "dump.12" and skips those whose extension is empty or not a number.
        // As integers the keys sort 2 before 10, whatever order the folder lists them in.
        if (extension.size() < 2 || extension.find_first_not_of("0123456789", 1) != std::string::npos)
            continue;
        if (auto dump = read_dump(entry.path())) dumps[std::stoi(extension.substr(1))] = *dump;
    }
    // Comes before the status is looked at, so that a failed run leaves no folder behind either.
    std::filesystem::remove_all(folder);
    if (status != 0) return std::nullopt;

    std::map<std::string, std::vector<Counts>> counts;
    // The repeats of one step share a label, so they gather in one vector, first repeat first.
    for (const auto& [index, dump] : dumps) counts[dump.first].push_back(dump.second);
    return counts;
}

}  // namespace orvane::bench
