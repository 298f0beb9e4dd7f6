// Counts instructions with callgrind: the benchmark runs itself again under valgrind, marks each
// measured stretch with client requests, and reads the counts that callgrind dumps.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orvane::bench {

bool is_under_callgrind();
// Between these two, instructions count; `name` labels the dump.
void start_counting();
void stop_counting(const char* name);

// What callgrind counted in one dump.
struct Counts {
    double instructions = 0;
    // Misses of the last-level cache, reads and writes of instructions and data, when its cache model ran.
    double last_level_misses = 0;
};

// Runs this program with `arguments` under callgrind and gives the counts of each label, in the order of
// their dumps. With `cache_model`, callgrind also simulates a 32 KiB instruction and data cache of 8 ways and
// an 8 MiB last level of 16, all of 64-byte lines. Empty when valgrind is missing or failed.
std::optional<std::map<std::string, std::vector<Counts>>> count_instructions(
    const std::vector<std::string>& arguments, bool cache_model);

}  // namespace orvane::bench
