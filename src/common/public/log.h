// The process-wide log. Messages go to the implementation that the host installed, on the calling thread,
// and are dropped while there is none.
#pragma once

#include <cstdint>

#include "platform/compiler.h"

namespace orvane {

enum class ELogLevel : int { Debug = 0, Info = 1, Warning = 2, Error = 3 };
enum class ELogChannel : int { Engine = 0, Script = 1 };

namespace log {

class ILogImplement {
public:
    // `context` names the origin: a script context, an object id, or 0.
    virtual void write(uint64_t context, ELogChannel channel, ELogLevel level, const char* text) = 0;
    // Whether what is written now reaches anyone.
    virtual bool is_heard() const { return true; }
    virtual ~ILogImplement() = default;
};

// The implementation is not owned. Null uninstalls it.
void setImplement(ILogImplement* implementation);

// Formats at most 4,095 characters.
OV_PRINTF(4, 5) void print(uint64_t context, ELogChannel channel, ELogLevel level, const char* format, ...);
// Passes on a finished text of any length.
void output(uint64_t context, ELogChannel channel, ELogLevel level, const char* text);
// Whether an implementation is installed and passes on what it is given.
bool is_heard();

// print() on the engine channel, without a context.
OV_PRINTF(1, 2) void debug(const char* format, ...);
OV_PRINTF(1, 2) void info(const char* format, ...);
OV_PRINTF(1, 2) void warning(const char* format, ...);
OV_PRINTF(1, 2) void error(const char* format, ...);

}  // namespace log
}  // namespace orvane
