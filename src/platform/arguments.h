// The arguments that a program was started with.
#pragma once

#include <string>
#include <vector>

namespace orvane {

// The program's arguments in UTF-8, its own name first; `argc` and `argv` are those given to main.
std::vector<std::string> program_arguments(int argc, char** argv);

}  // namespace orvane
