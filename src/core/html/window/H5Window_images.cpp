// Loading a page's images: sharing them, and telling the elements that wait for them.
#include "core/helper/data/AssetMgr.h"
#include "core/helper/data/DataStreamMgr.h"
#include "core/helper/image/ImageLoadTask.h"
#include "core/helper/services/Container.h"
#include "core/helper/tasks/AsynQueue.h"
#include "core/html/document/H5Document.h"
#include "core/html/dom/H5Element.h"
#include "core/html/window/H5Window.h"
#include "core/html/window/IKMDraw.h"

namespace orvane {
namespace {

// Without a requester, as in a preload, the hint matches no keyword, so the window's own settings
// decide.
std::string_view loading_hint(const H5Element* requester, std::string_view attribute) {
    return requester ? requester->get_attribute(Atom(attribute)) : std::string_view();
}

// The waiter is held weakly, so an element that has gone by the time its image settles is skipped.
void report_image(const WeakPtr<H5Element>& waiter, uint32_t image_id, bool success) {
    if (const ObjectPtr<H5Element> element = waiter.lock()) element->on_image_settled(image_id, success);
}

}  // namespace

// Returns null only when the window has nothing to draw with. Otherwise the image comes back at
// once, settled or not, and a waiter hears the result later in every case: through notify_later
// when the outcome is already known, or through its entry in resource_waiters_ when the image is
// still on its way.
ObjectPtr<ImageHandler> H5Window::load_image(std::string_view url, bool notify, H5Element* requester) {
    if (!draw_) return nullptr;
    const ObjectPtr<ImageHandler> image = find_or_create_image(resolve_url(url), requester);
    H5Element* waiter = notify ? requester : nullptr;
    if (image->isValid()) {
        notify_later(waiter, *image, true);
        return image;
    }

    // An entry in resource_waiters_ means this window already waits for the image, so a second
    // request joins that wait instead of fetching again. External images are not fetched here at
    // all; they go straight to waiting.
    if (!image->is_external() && !resource_waiters_.contains(image->object_id())) {
        const std::string_view sync = loading_hint(requester, "sync");
        // The element's own hint wins over the debug setting: "false" stays asynchronous even
        // under force_sync, and "true" is synchronous without it.
        if (sync == "true" || (sync != "false" && debug_settings_.force_sync)) {
            notify_later(waiter, *image, load_image_now(*image));
            return image;
        }
        start_image_load(*image);
    }
    // The entry is made even when there is no waiter, since preload_image takes its presence to
    // mean that the image has yet to settle.
    ImageWaiters& waiters = ensure_image_waiters(*image);
    // Keyed by object id, so an element that asks twice for the same image is told once.
    if (waiter) waiters.elements.try_emplace(waiter->object_id(), waiter);
    return image;
}

ObjectPtr<Handler> H5Window::preload_image(std::string_view address,
                                           std::function<void(Handler&)> on_settled) {
    const ObjectPtr<ImageHandler> image = load_image(address, /*notify=*/false, nullptr);
    // An image that is already valid, from the cache or a synchronous load, is returned without a
    // call to on_settled, so callers have to check the result themselves.
    if (!image || image->isValid()) return image;

    if (resource_waiters_.contains(image->object_id())) {
        // The connection's id is known only after connect returns, so the handler shares a slot
        // that is filled afterwards. It disconnects itself through that slot before it reports.
        const auto connection = std::make_shared<int>();
        *connection = image->on_settled.connect([connection, on_settled](ImageHandler& settled, bool) {
            settled.on_settled.disconnect(*connection);
            on_settled(settled);
        });
    } else {
        // It was loaded synchronously.
        TimeMgr::addEndFrameTask([image, on_settled] { on_settled(*image); }, this);
    }
    return image;
}

ObjectPtr<ImageHandler> H5Window::find_or_create_image(const std::string& address,
                                                       const H5Element* requester) {
    AssetMgr& assets = Container::instance().asset_mgr();
    const auto own_table = static_cast<int32_t>(window_id_);
    // The lookup comes before the share hint is read, so even a requester that asks for "none"
    // gets an image that is already in the table.
    if (const AssetMgr::Asset cached = assets.get(own_table, address))
        return static_object_cast<ImageHandler>(cached);

    const ObjectPtr<ImageHandler> image = draw_->create_image(address);
    const std::string_view share = loading_hint(requester, "share");
    if (share != "none") {
        // "global" puts the image in the shared table and "window" in this window's own, whatever
        // the page says. With neither, share_resource_ decides.
        const bool is_global = share == "global" || (share != "window" && share_resource_);
        assets.add(is_global ? AssetMgr::kShared : own_table, address, image);
    } else if (image->is_external()) {
        // The host's confirmation finds the image nowhere else.
        assets.add(own_table, address, image);
    }
    return image;
}

// Built for each decode once its bytes have been asked for and answered, so it reflects the
// capabilities and debug settings of that moment.
DecodeOptions H5Window::decode_options() const {
    return {.host_formats = {capabilities_.texture_formats},
            .host_takes_premultiplied = capabilities_.premultiplied_alpha != 0,
            .linear_light = capabilities_.linear_light != 0,
            .delay_ms = debug_settings_.image_load_delay_ms};
}

// Fetches and decodes before returning, so pending_loads_ is not touched. A data URL carries its
// own bytes; the stream manager is asked only when the name does not decode as one.
bool H5Window::load_image_now(ImageHandler& image) {
    ObjectPtr<DataStream> stream = decodeDataUrl(image.get_name());
    if (!stream) stream = Container::instance().data_stream_mgr().loadSync(window_id_, Uri(image.get_name()));
    ImageLoadTask task(&image, std::move(stream), decode_options());
    task.run();
    return task.deliver();
}

// Raises pending_loads_ by one for a fetch and its decoding together. The count falls once on
// either path: in on_decoded after a decode, or in on_data when there is nothing to decode.
void H5Window::start_image_load(ImageHandler& image) {
    const auto on_decoded = [](H5Window& window, ImageLoadTask& task) {
        --window.pending_loads_;
        task.deliver();
    };
    // Holds the image weakly: if nobody wants it any more when the data arrives, the decoding is
    // skipped.
    const auto on_data = [weak = WeakPtr<ImageHandler>(&image), on_decoded](
                             H5Window& window, const ObjectPtr<DataStream>& stream, const Uri&, int) {
        const ObjectPtr<ImageHandler> wanted = weak.lock();
        if (wanted && stream) {
            return AsynQueue::addTask(std::make_unique<ImageLoadTask>(wanted, stream, window.decode_options(),
                                                                      window.for_this_page(on_decoded)));
        }
        // No decode follows, so the count is lowered here. A living image reports the failure
        // itself; one that has gone cannot, and its entry is removed by id so that it does not
        // linger in resource_waiters_.
        --window.pending_loads_;
        if (wanted) return wanted->notify(false);
        window.take_image_waiters(weak.object_id());
    };
    // Counted before the request, so the count holds even if the callback runs before load
    // returns.
    ++pending_loads_;
    Container::instance().data_stream_mgr().load(window_id_, Uri(image.get_name()), for_this_page(on_data));
}

// The first call for an image creates its entry and connects to its signal; later calls find the
// connection set and only return the entry, so one signal leads to one round of notifications.
H5Window::ImageWaiters& H5Window::ensure_image_waiters(ImageHandler& image) {
    ImageWaiters& waiters = resource_waiters_[image.object_id()];
    if (waiters.connection == kNotConnected) {
        // Each window listens for itself, since any of them may finish loading a shared image.
        waiters.image = &image;
        waiters.connection =
            image.on_settled.connect(for_this_page([](H5Window& window, ImageHandler& settled, bool success) {
                window.notify_image_waiters(settled.object_id(), success);
            }));
    }
    return waiters;
}

// Removes the entry and ends its connection together, so no connection outlives its entry. An
// unknown id gives an empty result.
H5Window::ImageWaiters H5Window::take_image_waiters(uint32_t image_id) {
    auto entry = resource_waiters_.extract(image_id);
    if (!entry) return {};
    ImageWaiters& waiters = entry.mapped();
    if (ImageHandler* image = waiters.image.get()) image->on_settled.disconnect(waiters.connection);
    // The reference points into the extracted node, which dies on return, so the contents are
    // moved out.
    return std::move(waiters);
}

void H5Window::notify_image_waiters(uint32_t image_id, bool success) {
    // Taken out first, so that a handler can ask for the image again.
    const ImageWaiters waiters = take_image_waiters(image_id);
    for (const auto& [id, element] : waiters.elements) report_image(element, image_id, success);
}

// The report is always put off, so an element is not called back from inside its own load_image
// call, before it has the returned image. Only a weak pointer and the image's id are kept, which
// keeps neither object alive.
void H5Window::notify_later(H5Element* element, const ImageHandler& image, bool success) {
    if (!element) return;
    auto report = [weak = WeakPtr<H5Element>(element), image_id = image.object_id(), success] {
        report_image(weak, image_id, success);
    };
    // While the page loads, the scripts that would listen may not have run yet.
    if (H5Document* document = element->get_document(); document && !document->is_loaded()) {
        return document->after_pending_scripts(std::move(report));
    }
    TimeMgr::addEndFrameTask(for_this_page([report](H5Window&) { report(); }), this);
}

void H5Window::forget_image_waiters() {
    while (!resource_waiters_.empty()) take_image_waiters(resource_waiters_.begin()->first);
}

}  // namespace orvane
