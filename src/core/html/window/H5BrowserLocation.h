// A page window's current URL. Script sees this one object as `location`, `history` and `performance`.
#pragma once

#include <string>
#include <string_view>

#include "core/helper/data/Uri.h"
#include "core/script/EventTarget.h"

namespace orvane {

class H5Window;

namespace script {
struct Magic;
}

class H5BrowserLocation final : public EventTarget {
public:
    OV_SCRIPT_CLASS(H5BrowserLocation);

    explicit H5BrowserLocation(H5Window& window);

    const Uri& url() const { return url_; }
    // Does not navigate.
    void set_url(const Uri& url) { url_ = url; }

private:
    // Each of these changes the URL at once and loads it in the plug-in's next tick.
    void set_href(std::string_view reference);
    void set_part(script::Magic part, std::string_view text);
    void navigate();

    std::string get_part(script::Magic part) const;
    void push_state(std::string_view reference);

    WeakPtr<H5Window> window_;
    Uri url_;
    bool pushing_state_ = false;  // Suppresses navigation.
};

}  // namespace orvane
