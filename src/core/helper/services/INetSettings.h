// The part of the network service that page windows use. The container holds the service under this name too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/public/km_object.h"

namespace orvane::net {

// The settings hold for every transfer that starts afterwards, whichever window starts it.
class INetSettings : public ReferrenceObject<0> {
public:
    // How long one tick may go on polling while data keeps arriving, in milliseconds.
    virtual double get_net_timeout() const = 0;
    virtual void set_net_timeout(double milliseconds) = 0;
    // A value of curl's HTTP-version option; 0 leaves the choice to curl.
    virtual uint32_t get_http_version() const = 0;
    virtual void set_http_version(uint32_t version) = 0;
    virtual uint32_t get_thread_mode() const = 0;
    virtual void set_thread_mode(uint32_t mode) = 0;
    // "gzip" or "deflate" compresses both ways; any other text means no compression.
    virtual const std::string& get_encoding_mode() const = 0;
    virtual void set_encoding_mode(std::string_view mode) = 0;
    virtual bool get_enable_poll() const { return false; }
    virtual void set_enable_poll(bool enable) {}

    // Reads the settings that come from environment variables. Called for every page load.
    virtual void apply_env_config() {}
};

}  // namespace orvane::net
