#include "support/Environment.h"

#include <cstdlib>

namespace orvane::test {
namespace {

// With nullptr, removes the variable.
void put(const char* name, const char* value) {
#ifdef _WIN32
    // The C runtime's copy, which getenv reads, and the system's, which child processes get.
    _putenv_s(name, value ? value : "");
#else
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
#endif
}

}  // namespace

ScopedEnvironment::ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* previous = std::getenv(name)) {
        had_ = true;
        previous_ = previous;
    }
    put(name, value);
}

ScopedEnvironment::~ScopedEnvironment() {
    put(name_.c_str(), had_ ? previous_.c_str() : nullptr);
}

}  // namespace orvane::test
