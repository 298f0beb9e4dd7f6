/*
 * Keeps a page's URL as parts plus full text, and turns script's changes to it into page loads.
 * set_href resolves a whole reference, set_part replaces one part and rebuilds the text, and both
 * end in navigate, which queues the load on MainThreadQueue. push_state runs the same set_href
 * with pushing_state_ raised, so the URL changes without a load.
 */
#include "core/html/window/H5BrowserLocation.h"

#include "core/helper/tasks/MainThreadQueue.h"
#include "core/html/window/H5Window.h"
#include "core/script/ClassBuilder.h"
#include "platform/clock.h"

namespace orvane {
namespace {

struct UrlPart {
    std::string_view name;
    std::string Uri::*text;
};

// Read and stored without their punctuation; a setter does not parse.
constexpr UrlPart kUrlParts[] = {
    {"protocol", &Uri::scheme}, {"host", &Uri::host},    {"pathname", &Uri::path},
    {"port", &Uri::port},       {"search", &Uri::query}, {"hash", &Uri::fragment},
};

// At this API level `search` lacks its "?".
constexpr uint32_t kBareSearchApi = 1;

std::string prefixed(std::string_view prefix, const std::string& text) {
    return text.empty() ? text : std::string(prefix) + text;
}

// Everything before the path.
std::string format_origin(const Uri& url) {
    std::string authority;
    if (!url.user.empty()) authority = url.user + prefixed(":", url.password) + "@";
    if (!url.host.empty()) authority += url.host + prefixed(":", url.port);

    if (url.scheme.empty()) return authority;
    if (url.scheme == "jar") return "jar:" + authority + "!";
    const bool starts_with_drive = url.scheme == "file" && url.path.find(':') == 1;
    return url.scheme + "://" + authority + (starts_with_drive ? "/" : "");
}

}  // namespace

OV_BIND_CLASS(H5BrowserLocation, EventTarget, "H5BrowserLocation") {
    using Location = H5BrowserLocation;
    members.accessor<[](Location& self) { return self.url_.text; }, &Location::set_href>("href");
    // The row number travels as the accessor's Magic value and indexes kUrlParts again in get_part
    // and set_part.
    for (int row = 0; const UrlPart& part : kUrlParts) {
        members.accessor<&Location::get_part, &Location::set_part>(part.name, row++);
    }
    members.method<&Location::set_href>("assign")
        .method<&Location::navigate>("reload", 1)
        .method<&Location::set_href>("replace")
        .method<[](Location& self, JSValue /*state*/, JSValue /*title*/, std::string_view url) {
            self.push_state(url);
        }>("pushState")
        .method<[](Location&) { return get_elapsed_seconds() * 1000; }>("now");
    // No list of earlier pages is kept.
    for (const std::string_view name : {"replaceState", "go", "back", "forward"}) {
        members.method<&script::throw_not_implemented>(name, 0);
    }
}

H5BrowserLocation::H5BrowserLocation(H5Window& window) : window_(&window) {}

std::string H5BrowserLocation::get_part(script::Magic part) const {
    const auto text = kUrlParts[part.value].text;
    // Once the window is gone, `search` is read without its "?", as at kBareSearchApi.
    const bool punctuated = text == &Uri::query && window_ && window_->get_target_api() != kBareSearchApi;
    return prefixed(punctuated ? "?" : "", url_.*text);
}

void H5BrowserLocation::set_part(script::Magic part, std::string_view value) {
    const auto text = kUrlParts[part.value].text;
    url_.*text = value;
    if (text == &Uri::path) {
        // A new path drops the old fragment but keeps the query.
        url_.fragment.clear();
        if (!value.starts_with('/')) url_.path.insert(0, 1, '/');
    }
    url_.text = format_origin(url_) + url_.path + prefixed("?", url_.query) + prefixed("#", url_.fragment);
    navigate();
}

void H5BrowserLocation::set_href(std::string_view reference) {
    url_ = Uri(url_.resolve(reference));
    navigate();
}

void H5BrowserLocation::navigate() {
    if (pushing_state_) return;
    // The task reads the URL when it runs, so a change made after queueing is the one loaded. If
    // the window is gone by then, nothing loads.
    MainThreadQueue::addTask([weak = window_] {
        // Parsed afresh, since a setter may have changed the scheme and with it the loader.
        if (const ObjectPtr<H5Window> window = weak.lock()) {
            window->LoadDocument1(Uri(window->get_location().url().text));
        }
    });
}

void H5BrowserLocation::push_state(std::string_view reference) {
    const ObjectPtr<H5Window> window = window_.lock();
    if (!window) return;
    // A listener may call pushState again: the inner call puts back true, so navigation stays
    // suppressed until the outer one ends. `window` keeps the page's window alive while the
    // listeners run.
    const bool nested = std::exchange(pushing_state_, true);
    set_href(reference);
    window->fire_event("onpopstate", "popstate");
    pushing_state_ = nested;
}

}  // namespace orvane
