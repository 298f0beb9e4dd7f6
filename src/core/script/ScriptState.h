// The script engine of one page window: a runtime with one context, and the tables kept per page.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "common/public/Atom.h"
#include "core/script/ScriptHost.h"
#include "core/script/ScriptVar.h"
#include "core/script/source_maps/SourceMap.h"

namespace orvane::script {

// Main thread only. A state must not be shut down while its own script is running.
class ScriptState {
public:
    // The host outlives the state. Without one, errors are only logged and static imports fail.
    explicit ScriptState(ScriptHost* host = nullptr);
    ~ScriptState();
    ScriptState(const ScriptState&) = delete;
    ScriptState& operator=(const ScriptState&) = delete;

    // Creates the engine with its globals, the "std" and "os" modules and every script class.
    bool init();
    // Once a frame: runs pending promise jobs and reports the rejections that nobody handled.
    void tick();
    // Detaches every binding, empties every ScriptVar of this context and frees the engine. Harmless twice.
    void shutdown();

    // Runs script text or a compiled buffer, classic or module. An exception is reported, and the result is
    // then the exception marker. A null buffer gives an empty variable.
    ScriptVar eval(std::string_view buffer, std::string_view file_name);
    ScriptVar new_array() const { return ScriptVar::newArray(context_); }

    // Both null outside init() ... shutdown().
    JSContext* context() const { return context_; }
    JSRuntime* runtime() const { return runtime_; }
    ScriptHost* host() const { return host_; }
    // The state whose context has that serial number (get_context_id), or null once it is gone.
    static ScriptState* from_context_id(uint32_t id);

    // Whether stack traces of this page are looked up in source maps.
    bool use_source_map = false;
    // By script file name.
    std::unordered_map<std::string, SourceMap> source_maps;
    // Requested module name -> the name to load instead.
    std::unordered_map<std::string, std::string> module_aliases;
    // Property name of an element's `style` object, such as "backgroundColor" -> its CSS property.
    // The state owns one reference to each key of this table and the next (JS_NewAtom), and frees it. The
    // renderer fills both when it first needs one.
    std::unordered_map<JSAtom, Atom> style_property_names;
    // Handler property name, such as "onClick" -> its event type.
    std::unordered_map<JSAtom, std::string> handler_names;
    // Values that other folders keep for each page, such as a shared prototype.
    std::unordered_map<std::string, ScriptVar> named_values;
    // The virtual-DOM renderer's state for this page; destroyed after the engine, whose finalisers use it.
    std::shared_ptr<void> renderer_state;

private:
    void define_globals();
    void run_pending_jobs();

    ScriptHost* host_;
    JSRuntime* runtime_ = nullptr;
    JSContext* context_ = nullptr;
    std::unique_ptr<class RejectionTracker> rejections_;
};

// Null for a context that no state owns.
ScriptState* get_script_state(JSContext* ctx);
// The host of the context's state, or null.
ScriptHost* get_script_host(JSContext* ctx);
// A context's serial number: from 1, never reused.
uint32_t get_context_id(JSContext* ctx);

}  // namespace orvane::script
