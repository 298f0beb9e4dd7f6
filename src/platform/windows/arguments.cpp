#include "platform/arguments.h"

#include <windows.h>

#include <string_view>

#include "platform/windows/wide.h"

namespace orvane {
namespace {

bool is_blank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

// Splits a command line by the C library's rules: blanks part the arguments unless quoted, 2n backslashes
// before a quote are n backslashes and the quote opens or closes, 2n+1 are n and the quote itself, other
// backslashes stand as they are, and "" inside quotes is one quote. The program's name ends at the first
// blank or at its closing quote, and keeps every backslash.
std::vector<std::wstring> split_command_line(std::wstring_view line) {
    std::vector<std::wstring> arguments;
    size_t i = 0;
    std::wstring name;
    if (!line.empty() && line[0] == L'"') {
        const size_t end = line.find(L'"', 1);
        name = line.substr(1, end == line.npos ? line.npos : end - 1);
        i = end == line.npos ? line.size() : end + 1;
    } else {
        while (i < line.size() && !is_blank(line[i])) name += line[i++];
    }
    arguments.push_back(std::move(name));
    while (true) {
        while (i < line.size() && is_blank(line[i])) ++i;
        if (i == line.size()) break;
        std::wstring argument;
        bool quoted = false;
        while (i < line.size() && (quoted || !is_blank(line[i]))) {
            if (line[i] == L'\\') {
                const size_t start = i;
                while (i < line.size() && line[i] == L'\\') ++i;
                const size_t count = i - start;
                const bool before_quote = i < line.size() && line[i] == L'"';
                argument.append(before_quote ? count / 2 : count, L'\\');
                if (before_quote && count % 2) {
                    argument += L'"';
                    ++i;
                }
            } else if (line[i] == L'"') {
                if (quoted && i + 1 < line.size() && line[i + 1] == L'"') {
                    argument += L'"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                argument += line[i++];
            }
        }
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

}  // namespace

// The arguments given to main are in the ANSI code page, which cannot hold every name: the command line is
// read again as the system keeps it, in UTF-16.
std::vector<std::string> program_arguments(int argc, char** argv) {
    const wchar_t* line = GetCommandLineW();
    if (!line) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (const std::wstring& argument : split_command_line(line))
        arguments.push_back(windows::from_wide(argument));
    return arguments;
}

}  // namespace orvane
