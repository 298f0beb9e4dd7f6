#include "core/helper/profiling/trace.h"

#include <cstdio>
#include <set>
#include <string>

#include "common/public/NeverDestroyed.h"
#include "common/public/string_util.h"
#include "platform/Settings.h"
#include "platform/c_locale.h"
#include "platform/clock.h"

namespace orvane {
namespace {

struct TraceState {
    std::set<std::string> filter;
    bool configured = false;
    TraceOutput output = nullptr;
};

TraceState& trace_state() {
    static NeverDestroyed<TraceState> state;
    return *state;
}

}  // namespace

void trace_print(const char* tag, const char* format, ...) {
    const TraceState& state = trace_state();
    if (!state.configured) loadTraceSettings();
    if (!tag) tag = "";
    if (!state.filter.empty() && !state.filter.contains(tag)) return;

    char text[4096];
    va_list arguments;
    va_start(arguments, format);
    const int length = vformat_c_locale(text, sizeof(text), format, arguments);
    va_end(arguments);
    if (length < 0) return;

    if (state.output) {
        state.output(tag, text);
    } else {
        std::printf("%s[%s] %s\n", getTimestamp().c_str(), tag, text);
    }
}

void setTraceFilter(const char* tag, bool add) {
    TraceState& state = trace_state();
    state.configured = true;
    if (!tag) {
        state.filter.clear();
        if (!add) state.filter.insert("");
    } else if (add) {
        state.filter.insert(tag);
    } else {
        state.filter.erase(tag);
    }
}

void setTraceOutput(TraceOutput output) {
    trace_state().output = output;
}

void loadTraceSettings() {
    TraceState& state = trace_state();
    state.configured = true;
    const Settings settings = Settings::load(".cache/orvane.ini");
    for (std::string& tag : split_string(settings.get("trace-filter"), ",", true))
        state.filter.insert(std::move(tag));
}

}  // namespace orvane
