// How the host reaches a page's script: messages, evaluation and globals.
#include "common/public/log.h"
#include "common/public/string_util.h"
#include "core/html/window/H5Window.h"
#include "core/script/ScriptState.h"
#include "unityplugin/UnityWindow.h"

namespace orvane::unityPlugin {

using script::ScriptVar;

template <class Action>
void UnityWindow::with_global_object(Action action) {
    // The action may run script, through an accessor or a call, and that script may replace page_;
    // this reference keeps the old page and its context alive until the exception has been
    // cleared.
    const ObjectPtr<H5Window> page = page_;
    if (!page || !page->get_script_context()) return;
    const ScriptVar global = ScriptVar::globalObject(page->get_script_context());
    action(global);
    // An accessor or a conversion may have thrown.
    if (global.context()) script::clear_exception(global.context());
}

template <class Action>
void UnityWindow::with_global(const char* name, Action action) {
    with_global_object([&](const ScriptVar& global) {
        // A missing global reads as undefined and is skipped. A function counts as an object,
        // which is how on_rpc_message reaches its handler through here.
        if (const ScriptVar object = global.getProperty(name); object.isObject()) action(object);
    });
}

// `vm` must have room for two pointers, the runtime and then the context. It is left unwritten
// when the result is false.
bool UnityWindow::get_vm(void** vm) const {
    JSContext* ctx = page_ ? page_->get_script_context() : nullptr;
    if (!ctx || !vm) return false;
    vm[0] = JS_GetRuntime(ctx);
    vm[1] = ctx;
    return true;
}

void UnityWindow::do_buffer(std::string_view buffer, std::string_view name) {
    const ObjectPtr<H5Window> page = page_;
    if (script::ScriptState* state = page ? page->get_script_state() : nullptr) state->eval(buffer, name);
}

void UnityWindow::send_message(std::string_view text) {
    const ObjectPtr<H5Window> page = page_;
    if (const ObjectPtr<ScriptExternal> external = page ? page->get_external() : nullptr) {
        external->deliver_message(text);
    }
}

void UnityWindow::on_rpc_message(std::string_view text) {
    with_global("onRPCMessage", [&](const ScriptVar& handler) {
        if (handler.isFunction()) handler.call(JS_NULL, text);
    });
}

void UnityWindow::on_velkor_message(std::string_view json) {
    with_global("external", [&](const ScriptVar& external) {
        const ScriptVar handler = external.getProperty("onVelkorMessage");
        if (!handler.isFunction()) return;
        JSContext* ctx = handler.context();
        // A failed parse gives no object, and the exception it leaves is cleared by
        // with_global_object. Valid JSON that is no object, such as 5, takes the error branch too;
        // an array passes.
        const ScriptVar message = ScriptVar::adopt(ctx, script::parse_json(ctx, json, "<velkor>"));
        if (message.isObject()) {
            handler.call(JS_NULL, message);
        } else {
            // A string_view need not end in a NUL, which %s relies on, hence the copy.
            log::error("onVelkorMessage decode json failed: %s", std::string(json).c_str());
        }
    });
}

// A global that already has this name is replaced by a new empty object, and its properties go
// with it.
void UnityWindow::create_global(const char* name) {
    with_global_object(
        [&](const ScriptVar& global) { global.setProperty(name, ScriptVar::newObject(global.context())); });
}

bool UnityWindow::get_global_bool(const char* object, const char* property) {
    bool value = false;
    with_global(object, [&](const ScriptVar& holder) {
        const ScriptVar found = holder.getProperty(property);
        // When a getter throws, what comes back is the exception marker, not a value to convert;
        // testing for it first keeps the result false.
        value = !found.isException() && found.toBool();
    });
    return value;
}

float UnityWindow::get_global_number(const char* object, const char* property) {
    float value = 0;
    with_global(object, [&](const ScriptVar& holder) { value = holder.getProperty(property).toFloat(); });
    return value;
}

// Null means that the global is missing or no object. The text goes into temporary storage because
// the HostText dies at the end of its statement.
const char* UnityWindow::get_global_string(const char* object, const char* property) {
    const char* value = nullptr;
    with_global(object, [&](const ScriptVar& holder) {
        value = to_temp_cstring(HostText(holder.getProperty(property).toString()).c_str());
    });
    return value;
}

// Like the two setters below, does nothing unless the global already holds an object, so
// create_global has to come first for a new name.
void UnityWindow::set_global_bool(const char* object, const char* property, bool value) {
    with_global(object, [&](const ScriptVar& holder) { holder.setProperty(property, value); });
}

void UnityWindow::set_global_number(const char* object, const char* property, float value) {
    with_global(object, [&](const ScriptVar& holder) { holder.setProperty(property, value); });
}

void UnityWindow::set_global_string(const char* object, const char* property, std::string_view value) {
    with_global(object, [&](const ScriptVar& holder) { holder.setProperty(property, value); });
}

}  // namespace orvane::unityPlugin
