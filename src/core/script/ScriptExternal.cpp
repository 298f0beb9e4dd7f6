#include "core/script/ScriptExternal.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "common/public/Handler.h"
#include "common/public/Profiler.h"
#include "common/public/log.h"
#include "common/public/string_util.h"
#include "core/helper/codec/md5.h"
#include "core/helper/lifecycle/HtmlMgr.h"
#include "core/helper/services/Container.h"
#include "core/helper/tasks/AsynQueue.h"
#include "core/helper/time/TimeMgr.h"
#include "core/script/ClassBuilder.h"
#include "core/script/ContextRecord.h"
#include "core/script/ElementEvent.h"
#include "core/script/ScriptState.h"
#include "core/script/byte_buffers.h"

namespace orvane {
namespace {

constexpr int32_t kSharedAssetTable = 0;

// The bytes of an ArrayBuffer or a typed array; nothing, and no exception, for any other value.
std::optional<std::string_view> bytes_of(JSContext* ctx, JSValueConst value) {
    const std::optional<std::string_view> bytes = script::get_buffer_bytes(ctx, value);
    if (!bytes) script::clear_exception(ctx);
    return bytes;
}

JSValue external_zip(JSContext* ctx, JSValueConst data) {
    if (script::is_string(data)) return script::zip_to_buffer(ctx, script::ScopedText(ctx, data));
    const std::optional<std::string_view> bytes = bytes_of(ctx, data);
    return bytes ? script::zip_to_buffer(ctx, *bytes) : JS_NULL;
}

JSValue external_unzip(JSContext* ctx, JSValueConst data) {
    const std::optional<std::string_view> bytes = bytes_of(ctx, data);
    return bytes ? script::unzip_to_buffer(ctx, *bytes) : JS_NULL;
}

// A promise of the digest. It is rejected without a reason when the file cannot be read.
JSValue external_file_md5(JSContext* ctx, const std::string& path) {
    JSValue settlers[2];
    const JSValue promise = JS_NewPromiseCapability(ctx, settlers);
    if (script::is_exception(promise)) return promise;

    const auto compute = [path] {
        std::string digest;
        md5_file(path, digest, true);
        return digest;
    };
    const auto settle = [resolve = script::ScriptVar::adopt(ctx, settlers[0]),
                         reject = script::ScriptVar::adopt(ctx, settlers[1])](const std::string& digest) {
        if (!resolve.context()) return;  // The page has closed.
        digest.empty() ? reject.call() : resolve.call(JS_UNDEFINED, digest);
    };
    AsynQueue::addTask<std::string>(compute, settle, "md5:" + path);
    return promise;
}

void external_begin_profile(std::string_view label) {
    Profiler::begin(__LINE__, __FILE_NAME__, "orvane::ScriptExternal::ProfilerBegin", to_temp_cstring(label));
}

// A member that hands its argument on to the page window.
template <class Argument, auto Operation>
void forward_to_owner(ScriptExternal& external, Argument argument) {
    if (ExternalOwner* window = external.owner()) (window->*Operation)(argument);
}

template <bool (ExternalOwner::*Change)(script::ScriptBinding&)>
bool change_element(ScriptExternal& external, script::ScriptBinding* element) {
    ExternalOwner* window = external.owner();
    return element && window && (window->*Change)(*element);
}

uint32_t external_drag_threshold(ScriptExternal& external) {
    return external.owner() ? external.owner()->get_drag_shake_threshold() : 0;
}

}  // namespace

// One call of preloadImage, until its callback has run. Only its external object owns it.
class ScriptExternal::Preload : public ReferrenceObject<0> {
public:
    Preload(ScriptExternal& external, script::ScriptVar callback)
        : external_(external), callback_(std::move(callback)) {}

    // Success and failure count alike.
    void on_settled(Handler& image) {
        std::erase(pending, &image);
        log::print(script::log_source(callback_.context()), ELogChannel::Engine, ELogLevel::Info,
                   "preload remain: %zu", pending.size());
        if (pending.empty()) complete();
    }

    void complete() {
        const script::ScriptVar callback = std::move(callback_);
        std::erase(external_.preloads_, this);
        if (callback.isFunction()) callback.call();
    }

    std::vector<ObjectPtr<Handler>> pending;

private:
    ScriptExternal& external_;
    script::ScriptVar callback_;
};

OV_BIND_CLASS(ScriptExternal, EventTarget, "ScriptExternal") {
    using Owner = ExternalOwner;
    members.event_handler("onmessage")
        .method<[] { std::abort(); }>("crash")
        .method<&ScriptExternal::sweep_assets>("assetsGC")
        .method<&external_begin_profile>("beginProfile")
        .method<&Profiler::end>("endProfile")
        .method<&forward_to_owner<bool, &Owner::set_window_pass>>("setWindowPass")
        .method<&forward_to_owner<int32_t, &Owner::set_window_priority>>("setWindowPriority")
        .method<&forward_to_owner<bool, &Owner::set_share_resource>>("setWindowShareResource")
        .method<[](ScriptExternal& self, std::string_view text) {
            self.send_message(to_temp_cstring(text));
        }>("sendMessage")
        .method<&ScriptExternal::do_buffer>("doBuffer", 3)
        .method<&ScriptExternal::preload_images>("preloadImage", 1)
        .method<&external_zip>("zip")
        .method<&external_unzip>("unzip")
        .method<&external_file_md5>("getFileMd5")
        .method<&change_element<&Owner::change_focus_element>>("changeFocusElement")
        .method<&change_element<&Owner::change_over_element>>("changeOverElement")
        .accessor<&ScriptExternal::get_id>("id")
        .accessor<&external_drag_threshold, &forward_to_owner<uint32_t, &Owner::set_drag_shake_threshold>>(
            "dragShakeThreshold")
        .shared_getter<&Container::getWriteablePath>("writeablePath")
        .shared_getter<&HtmlMgr::get_frame_time>("frameTime")
        .accessor<&ScriptExternal::get_use_atlas, &ScriptExternal::set_use_atlas>("useAtlas");
}

ScriptExternal::ScriptExternal(ExternalOwner* owner)
    : owner_(owner), owner_window_(owner ? &owner->as_event_target() : nullptr) {}

ScriptExternal::~ScriptExternal() = default;

void ScriptExternal::send_message(const char* text) {
    if (ExternalOwner* window = owner()) window->send_message_to_host(view_of(text));
}

bool ScriptExternal::deliver_message(std::string_view text) {
    return fire_onmessage(*make_event<MessageEvent>(this, text, owner_window_.get()));
}

bool ScriptExternal::fire_onmessage(MessageEvent& event) {
    OV_PROFILE_ZONE("orvane::ScriptExternal::fire_onmessage", "fire_onmessage");
    return dispatch_event("onmessage", event);
}

void ScriptExternal::release_retained() {
    std::exchange(preloads_, {});
}

uint32_t ScriptExternal::get_id() const {
    return owner() ? owner_->get_window_id() : 0;
}

void ScriptExternal::sweep_assets(std::string_view which) {
    if (which.empty() || which == "undefined") {
        HtmlMgr::gc_assets(static_cast<int32_t>(get_id()));
    } else if (which == "share") {
        HtmlMgr::gc_assets(kSharedAssetTable);
    } else if (which == "all") {
        HtmlMgr::gc_all_assets();
    }
}

bool ScriptExternal::do_buffer(JSContext* ctx, JSValueConst data, std::string_view name) {
    script::ScriptState* state = owner() ? owner_->get_script_state() : nullptr;
    if (!state) return false;

    // A copy: the script may change or detach the buffer that it came from.
    std::string code;
    if (script::is_string(data)) {
        code = script::value_to_string(ctx, data);
    } else if (script::is_array_buffer(ctx, data)) {
        code = bytes_of(ctx, data).value_or("");
        if (code.empty()) return false;
    } else {
        script::throw_error(ctx, "doBuffer fail, data is invalid: %s", std::string(name).c_str());
        return false;
    }
    state->eval(code, name);
    return true;
}

int ScriptExternal::preload_images(script::CallStack& frame) {
    JSContext* ctx = frame.context();
    if (!owner() || frame.count() != 2 || !script::is_array(ctx, frame.arg(0))) return 0;

    const auto preload = make_object<Preload>(*this, frame.get_arg(1));
    preloads_.push_back(preload);
    for (const script::ScriptVar& address : frame.get<std::vector<script::ScriptVar>>(0)) {
        if (address.isString() && owner()) await_image(ctx, *preload, address.toString());
    }
    if (preload->pending.empty()) {
        const auto complete = [weak = WeakPtr<Preload>(preload)] {
            if (const auto alive = weak.lock()) alive->complete();
        };
        TimeMgr::addEndFrameTask(complete, owner_window_.get());
    }
    return frame.set_result(true);
}

void ScriptExternal::await_image(JSContext* ctx, Preload& preload, const std::string& address) {
    const auto on_settled = [weak = WeakPtr<Preload>(&preload)](Handler& image) {
        if (const auto alive = weak.lock()) alive->on_settled(image);
    };
    const ObjectPtr<Handler> image = owner_->preload_image(address, on_settled);
    if (!image) return;

    const uint64_t source = script::log_source(ctx);
    if (image->isValid()) {
        log::print(source, ELogChannel::Engine, ELogLevel::Info, "preload: %s, already loaded",
                   address.c_str());
        return;
    }
    if (std::ranges::count(preload.pending, image) == 0) preload.pending.push_back(image);
    log::print(source, ELogChannel::Engine, ELogLevel::Info, "preload: %s, %zu", address.c_str(),
               preload.pending.size());
}

}  // namespace orvane
