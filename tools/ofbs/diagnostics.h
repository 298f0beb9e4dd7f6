// How the compilers report what is wrong with their input.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace ofbs {

// Nothing can be written. main() prints it as one line.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A syntax error in a script. The output is still written, and raises the error when the script is run.
struct Warning {
    int line;
    std::string message;
};
using Warnings = std::vector<Warning>;

}  // namespace ofbs
