// The `external` object: a page's bridge to the program that embeds the engine.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/script/EventTarget.h"
#include "core/script/ScriptHost.h"

namespace orvane {

class Handler;
class MessageEvent;

namespace script {
class CallStack;
class ScriptState;
}  // namespace script

// What `external` needs of its page window.
class ExternalOwner : public script::ScriptHost {
public:
    // The window as script sees it: the source of host messages.
    virtual EventTarget& as_event_target() = 0;
    virtual script::ScriptState* get_script_state() = 0;

    virtual void send_message_to_host(std::string_view text) = 0;
    virtual void set_window_pass(bool pass) = 0;
    virtual void set_window_priority(int priority) = 0;
    virtual void set_share_resource(bool share) = 0;
    virtual uint32_t get_drag_shake_threshold() const = 0;
    virtual void set_drag_shake_threshold(uint32_t pixels) = 0;

    // Gives the image at `address`, or null, and starts loading it if need be. When the image is not valid
    // yet, `on_settled` is called with it later, once, whether loading succeeds or fails.
    virtual ObjectPtr<Handler> preload_image(std::string_view address,
                                             std::function<void(Handler&)> on_settled) {
        return nullptr;
    }

    // Both return false when `object` is not an element.
    virtual bool change_focus_element(script::ScriptBinding& object) = 0;
    virtual bool change_over_element(script::ScriptBinding& object) = 0;

protected:
    ~ExternalOwner() = default;
};

class ScriptExternal : public EventTarget {
public:
    OV_SCRIPT_CLASS(ScriptExternal);

    // The owner is held weakly; without one, the members that need it do nothing.
    explicit ScriptExternal(ExternalOwner* owner);
    ~ScriptExternal() override;

    // Page to host. The text is a temporary C string (to_temp_cstring), which the host may read until the
    // next script tick.
    virtual void send_message(const char* text);
    // Host to page. Both return whether a listener stopped propagation.
    bool deliver_message(std::string_view text);
    bool fire_onmessage(MessageEvent& event);

    // Drops what the object keeps for the page: the preloads still waiting, whose callbacks never run.
    void release_retained();

    // Null once the window is gone.
    ExternalOwner* owner() const { return owner_window_.get() ? owner_ : nullptr; }
    // The owning window's id.
    uint32_t get_id() const;
    bool get_use_atlas() const { return use_atlas_; }
    void set_use_atlas(bool use) { use_atlas_ = use; }

private:
    class Preload;

    void sweep_assets(std::string_view which);
    bool do_buffer(JSContext* ctx, JSValueConst data, std::string_view name);
    int preload_images(script::CallStack& frame);
    void await_image(JSContext* ctx, Preload& preload, const std::string& address);

    ExternalOwner* owner_;
    WeakPtr<EventTarget> owner_window_;
    std::vector<ObjectPtr<Preload>> preloads_;
    bool use_atlas_ = false;
};

}  // namespace orvane
