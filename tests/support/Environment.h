// A variable of this process's environment, set for the lifetime of this object, as the engine reads it.
#pragma once

#include <string>

namespace orvane::test {

class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_, previous_;
    bool had_ = false;
};

}  // namespace orvane::test
