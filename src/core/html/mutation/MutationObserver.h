// Collects changes to the nodes it observes, and delivers them in one batch at the end of the frame, to a
// script function or to a native client. An observer lives until it is disconnected or its page closes,
// whether or not script still refers to it.
#pragma once

#include <functional>
#include <unordered_set>

#include "core/html/mutation/MutationObserverInit.h"
#include "core/html/mutation/MutationRecord.h"

namespace orvane {

class H5Window;
class MutationObserverRegistration;

class MutationObserver final : public script::ScriptBinding {
public:
    using Callback = std::function<void(const MutationRecordList& records)>;

    OV_SCRIPT_CLASS(MutationObserver);

    // The script constructor. Null, with an exception pending, unless `callback` is a function.
    static ObjectPtr<MutationObserver> create(JSContext* ctx, script::ScriptVar callback);
    static ObjectPtr<MutationObserver> create_native(H5Window* window, Callback callback);
    explicit MutationObserver(H5Window* window);
    ~MutationObserver() override;

    // Replaces the options when the observer already watches `target`.
    void observe(H5Element& target, MutationObserverInit options);
    // Also drops the records that wait. The observer may observe again afterwards.
    void disconnect();
    MutationRecordList takeRecords() { return std::exchange(records_, {}); }

    void enqueue_record(ObjectPtr<MutationRecord> record);
    // For a window that closes its page: its observers get what waits for them, and then stop.
    static void deliver_window_records(const H5Window& window);
    static void disconnect_window_observers(const H5Window& window);

    void gc_mark(JSRuntime* runtime, JS_MarkFunc* mark) override;
    void detach() override;

private:
    friend class MutationObserverRegistration;

    void observe_from_script(JSContext* ctx, script::ScriptVar target, script::ScriptVar options);
    std::vector<ObjectPtr<MutationObserverRegistration>> copy_registrations() const;
    static void for_each_of_window(const H5Window& window, bool pending_only,
                                   void (MutationObserver::*act)());
    void set_pending();
    void deliver();
    static void deliver_all();

    script::ScriptVar script_callback_;
    Callback native_callback_;
    WeakPtr<H5Window> window_;
    std::unordered_set<MutationObserverRegistration*> registrations_;  // They enter and leave by themselves.
    MutationRecordList records_;
};

}  // namespace orvane
