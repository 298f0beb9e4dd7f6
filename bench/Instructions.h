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

// Runs this program with `arguments` under callgrind and gives the counts of each label, in the order of
// their dumps. Empty when valgrind is missing or failed.
std::optional<std::map<std::string, std::vector<double>>> count_instructions(
    const std::vector<std::string>& arguments);

}  // namespace orvane::bench
