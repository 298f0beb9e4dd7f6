// The texts of a client's opening handshake (RFC 6455, section 4.1).
#pragma once

#include <string>
#include <string_view>

namespace orvane::net {

class WebSocketHandshake {
public:
    static constexpr size_t kNonceSize = 16;
    static constexpr std::string_view kEndOfHead = "\r\n\r\n";

    // `protocols` are the sub-protocols to offer, joined by commas.
    WebSocketHandshake(std::string_view nonce, std::string_view protocols);

    // `address` is an http or https URL. Empty when that cannot be parsed.
    std::string request(const std::string& address, std::string_view user_agent,
                        std::string_view referer) const;
    // Whether this response head answers our key, and chooses nothing that was not offered.
    bool is_accepted_by(std::string_view head) const;

private:
    bool offers(std::string_view protocol) const;

    std::string key_;
    std::string protocols_;
};

}  // namespace orvane::net
