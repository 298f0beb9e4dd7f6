// The global `console`. It is a function with static members; no object of the class ever exists.
#pragma once

#include <string>

#include "common/public/Signal.h"
#include "common/public/log.h"
#include "core/script/CallStack.h"

namespace orvane {

class H5DebugConsole : public script::ScriptBinding {
public:
    OV_SCRIPT_CLASS(H5DebugConsole);

    // Every line that any page prints, after it was logged. The text is valid for the call.
    static Signal<script::CallStack&, ELogLevel, const char*> sigConsole;

    static void print(script::CallStack& frame, ELogLevel level);
    // The texts of the arguments from `first` on, separated by blanks.
    static std::string join_arguments(const script::CallStack& frame, int first);
};

}  // namespace orvane
