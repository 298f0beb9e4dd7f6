// The virtual-DOM renderer's one entry point. docs/components.md tells what pages get from it.
#pragma once

namespace orvane {

namespace script {
class ScriptState;
}

// Gives a page the modules "rirerir" and "__rirerir", and the renderer's globals.
void cpInstall(script::ScriptState& state);

}  // namespace orvane
