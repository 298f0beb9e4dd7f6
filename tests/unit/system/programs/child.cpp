// A child process for the tests of run_filter. "echo" prints its further arguments in UTF-8, each in
// brackets, fills its error output and copies its input to its output; "quit" prints a word and leaves
// without reading. The output holds no line break, which some systems would rewrite.
#include <cstdio>
#include <string>

#include "platform/arguments.h"

int main(int count, char** given) {
    const std::vector<std::string> arguments = orvane::program_arguments(count, given);
    if (arguments.size() < 2) return 2;
    if (arguments[1] == "quit") {
        std::fputs("bye", stdout);
        return 0;
    }
    for (size_t i = 2; i < arguments.size(); ++i) std::printf("[%s]", arguments[i].c_str());
    // More than a pipe holds: a parent that neither reads nor discards this would stall the child.
    const std::string noise(1 << 18, 'e');
    std::fwrite(noise.data(), 1, noise.size(), stderr);
    char block[4096];
    for (size_t length; (length = std::fread(block, 1, sizeof block, stdin)) > 0;)
        std::fwrite(block, 1, length, stdout);
    return 0;
}
