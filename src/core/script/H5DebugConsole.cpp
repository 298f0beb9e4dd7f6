#include "core/script/H5DebugConsole.h"

#include "core/script/ClassBuilder.h"
#include "core/script/ContextRecord.h"
#include "quickjs_ext.h"

namespace orvane {
namespace {

struct ConsolePrinter {
    const char* name;
    ELogLevel level;
};

// Hosts filter on these numbers, in which "debug" ranks above "log".
constexpr ConsolePrinter kConsolePrinters[] = {
    {"log", ELogLevel::Debug},   {"info", ELogLevel::Debug}, {"warn", ELogLevel::Warning},
    {"error", ELogLevel::Error}, {"debug", ELogLevel::Info},
};

// Whether each line ends with the place in script that printed it.
bool console_traces = false;

void console_enable_trace(bool enabled) {
    console_traces = enabled;
}

int console_print(script::CallStack& frame) {
    H5DebugConsole::print(frame, static_cast<ELogLevel>(frame.magic()));
    return 0;
}

int console_assert(script::CallStack& frame) {
    if (frame.get_bool_arg(0)) return 0;
    const std::string reason =
        frame.count() == 0 ? "console.assert" : H5DebugConsole::join_arguments(frame, 1);
    script::throw_error(frame.context(), "Assertion failed: %s", reason.c_str());
    return 0;
}

}  // namespace

Signal<script::CallStack&, ELogLevel, const char*> H5DebugConsole::sigConsole;

OV_BIND_CLASS(H5DebugConsole, script::ScriptBinding, "H5DebugConsole") {
    members.global_name("console")
        .static_method<&console_enable_trace>("enable_trace")
        .static_method<&console_assert>("assert", 1);
    for (const ConsolePrinter& printer : kConsolePrinters) {
        members.static_method<&console_print>(printer.name, 1, static_cast<int>(printer.level));
    }
}

std::string H5DebugConsole::join_arguments(const script::CallStack& frame, int first) {
    JSContext* ctx = frame.context();
    std::string line;
    // Later arguments are converted with nothing pending; the first failure is what the call ends with.
    JSValue failure = JS_NULL;
    for (int index = first; index < frame.count(); ++index) {
        if (index > first) line += ' ';
        const script::ScopedText text(ctx, frame.arg(index));
        if (!text.converted()) {
            const JSValue thrown = script::get_exception(ctx);
            if (script::is_null(failure)) {
                failure = thrown;
            } else {
                script::free_value(ctx, thrown);
            }
        }
        line += text.view().empty() && !script::is_string(frame.arg(index)) ? "<can't convert>" : text.view();
    }
    if (!script::is_null(failure)) script::throw_value(ctx, failure);
    return line;
}

void H5DebugConsole::print(script::CallStack& frame, ELogLevel level) {
    JSContext* ctx = frame.context();
    std::string line = join_arguments(frame, 0);
    // Listeners read the arguments again, and must not find the conversion's exception pending.
    const JSValue failure = script::get_exception(ctx);
    if (char* location = console_traces ? JS_GetCurrentLocation(ctx) : nullptr) {
        line.append("\t").append(location);
        js_free(ctx, location);
    }
    log::output(script::log_source(ctx), ELogChannel::Script, level, line.c_str());
    sigConsole.emit(frame, level, line.c_str());
    if (!script::is_null(failure)) script::throw_value(ctx, failure);
}

}  // namespace orvane
