/*
 * Gathers mutation records for each observer and hands them to its script or native callback,
 * normally at the end of the frame. observe() registers the observer on a node and puts it in the
 * connected set; enqueue_record() puts it in the pending set and schedules deliver_all(). Both
 * sets live in one shared service and hold counted pointers, so an observer stays alive while it
 * is in either.
 */
#include "core/html/mutation/MutationObserver.h"

#include <map>

#include "core/helper/services/Container.h"
#include "core/helper/time/TimeMgr.h"
#include "core/html/document/H5Document.h"
#include "core/html/dom/H5ElementTag.h"
#include "core/html/mutation/MutationObserverRegistration.h"
#include "core/html/window/H5Window.h"
#include "core/script/ClassBuilder.h"

namespace orvane {
namespace {

// Keyed by object id, so in the order of creation.
using ObserverSet = std::map<uint32_t, ObjectPtr<MutationObserver>>;

struct ExtMutationObserverMgr {
    ObserverSet connected;
    ObserverSet pending;  // These wait for the end of the frame.
};

// Null until something has been observed, and after shutdown.
ExtMutationObserverMgr* find_observer_mgr() {
    Container* services = Container::get();
    return services ? services->find_service<ExtMutationObserverMgr>() : nullptr;
}

}  // namespace

OV_BIND_CLASS(MutationObserver, script::ScriptBinding, "MutationObserver") {
    members.constructor<&MutationObserver::create>()
        .method<&MutationObserver::observe_from_script>("observe")
        .method<&MutationObserver::disconnect>("disconnect")
        .method<&MutationObserver::takeRecords>("takeRecords");
}

MutationObserver::MutationObserver(H5Window* window) : window_(window) {}

MutationObserver::~MutationObserver() = default;

ObjectPtr<MutationObserver> MutationObserver::create(JSContext* ctx, script::ScriptVar callback) {
    if (!callback.isFunction()) {
        script::throw_error(ctx,
                            "Failed to construct 'MutationObserver': parameter 1 is not of type 'Function'.");
        return nullptr;
    }
    auto observer = make_object<MutationObserver>(H5Window::find_by_script_state(ctx));
    observer->script_callback_ = std::move(callback);
    return observer;
}

ObjectPtr<MutationObserver> MutationObserver::create_native(H5Window* window, Callback callback) {
    auto observer = make_object<MutationObserver>(window);
    observer->native_callback_ = std::move(callback);
    return observer;
}

void MutationObserver::gc_mark(JSRuntime* runtime, JS_MarkFunc* mark) {
    // QuickJS can free a cycle only when marking accounts for every reference in it. While
    // something else also holds this observer, such as the connected set, the callback is not
    // reported and so survives the collection.
    if (ref_count() < 2) script_callback_.mark(runtime, mark);
}

void MutationObserver::detach() {
    const ObjectPtr<MutationObserver> self(this);
    // From here on a delivery that is still due finds no script callback to run.
    script_callback_.reset();
    // An "unload" handler can still start observing, after the window has disconnected its observers.
    disconnect();
    ScriptBinding::detach();
}

// ---- Registering ----

void MutationObserver::observe_from_script(JSContext* ctx, script::ScriptVar target,
                                           script::ScriptVar options) {
    const H5Document* document = script::find_native<H5Document>(target.value());
    // A document stands for its root element; one without a root ends in the type error below.
    const ObjectPtr<H5Element> node =
        document ? document->get_root() : script::find_native<H5Element>(target.value());
    if (!node) {
        script::throw_type_error(ctx,
                                 "Failed to execute 'observe' on 'MutationObserver': "
                                 "parameter 1 is not of type 'Node'.");
    } else if (auto init = MutationObserverInit::from_script(ctx, options)) {
        observe(*node, std::move(*init));
    }
}

void MutationObserver::observe(H5Element& target, MutationObserverInit options) {
    if (!target.is_observed()) return;
    Container::instance().service<ExtMutationObserverMgr>().connected.emplace(object_id(), this);
    // The kinds must be read before options is moved into the registration.
    if (H5Document* document = target.get_document()) document->add_mutation_interest(options.kinds);

    auto& own = target.ensure_mutation_registrations().own;
    for (const ObjectPtr<MutationObserverRegistration>& registration : own) {
        // Observing the same node again replaces the options, so a node never carries two
        // registrations of one observer.
        if (&registration->observer() == this) return registration->reset(std::move(options));
    }
    own.push_back(make_object<MutationObserverRegistration>(*this, target, std::move(options)));
}

// Letting go of a node can destroy other registrations, so walks use a counted copy.
std::vector<ObjectPtr<MutationObserverRegistration>> MutationObserver::copy_registrations() const {
    return {registrations_.begin(), registrations_.end()};
}

void MutationObserver::disconnect() {
    const ObjectPtr<MutationObserver> self(this);
    // Unread records are thrown away, not delivered. The local keeps them until the function ends,
    // so whatever they hold is released only after the registrations and the set are settled.
    const MutationRecordList dropped = takeRecords();
    for (const auto& registration : copy_registrations()) registration->remove_from_node();
    // This may release the last reference apart from self. The pending set is left alone: if the
    // observer is still in it, deliver() finds no records and returns.
    if (ExtMutationObserverMgr* manager = find_observer_mgr()) manager->connected.erase(object_id());
}

void MutationObserver::disconnect_window_observers(const H5Window& window) {
    for_each_of_window(window, false, &MutationObserver::disconnect);
}

// Each observer leaves the pending set before `act` runs on it, in the order of creation.
void MutationObserver::for_each_of_window(const H5Window& window, bool pending_only,
                                          void (MutationObserver::*act)()) {
    ExtMutationObserverMgr* manager = find_observer_mgr();
    if (!manager) return;
    // The walk uses a copy because act can change both sets; the copy also keeps every observer in
    // it alive until the loop ends.
    for (const auto& [id, observer] : ObserverSet(pending_only ? manager->pending : manager->connected)) {
        if (observer->window_.get() != &window) continue;
        // Prevents a second turn at the end of the frame. An id that is not pending is simply not
        // found.
        manager->pending.erase(id);
        (*observer.*act)();
    }
}

// ---- Delivering ----

void MutationObserver::enqueue_record(ObjectPtr<MutationRecord> record) {
    records_.push_back(std::move(record));
    set_pending();
}

void MutationObserver::set_pending() {
    ExtMutationObserverMgr* manager = find_observer_mgr();
    if (!manager) return;
    // Tested before the insertion, so only the first observer of a batch schedules the task.
    // Should the set have been emptied and refilled meanwhile, a surplus task finds nothing to
    // deliver.
    if (manager->pending.empty()) TimeMgr::addEndFrameTask(&deliver_all, nullptr);
    manager->pending.try_emplace(object_id(), this);
}

// What a callback changes goes out a frame later, unless the receiver's turn in this pass is still to come.
void MutationObserver::deliver_all() {
    ExtMutationObserverMgr* manager = find_observer_mgr();
    if (!manager) return;
    // The set is emptied before any callback runs, so new records can schedule a new task. With A
    // created before B, a change by A's callback that B watches reaches B in this pass; a change
    // by B's callback that A watches makes A pending again.
    for (const auto& [id, observer] : std::exchange(manager->pending, {})) observer->deliver();
}

void MutationObserver::deliver_window_records(const H5Window& window) {
    for_each_of_window(window, true, &MutationObserver::deliver);
}

void MutationObserver::deliver() {
    // Happens even when there are no records to deliver, so transient registrations do not outlive
    // this turn.
    for (const auto& registration : copy_registrations()) registration->clear_transients();
    // Taken out before the call, so records that the callback causes start a new list.
    const MutationRecordList records = takeRecords();
    if (records.empty()) return;
    if (script_callback_.isValid()) script_callback_.call(JS_NULL, records, this);
    if (native_callback_) native_callback_(records);
}

}  // namespace orvane
