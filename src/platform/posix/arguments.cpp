#include "platform/arguments.h"

namespace orvane {

// The system passes the bytes as they were given.
std::vector<std::string> program_arguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

}  // namespace orvane
