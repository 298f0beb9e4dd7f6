/*
 * Builds the GET request that asks a server to switch to WebSocket, and judges the response head
 * that comes back. Both use the key that the constructor makes from the nonce, so the object that
 * wrote the request must also check the response. An address that cannot be parsed gives an empty
 * request, which WebSocketChannel turns into CURLE_URL_MALFORMAT.
 */
#include "net/curl/WebSocketHandshake.h"

#include <curl/curl.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "common/public/string_util.h"
#include "core/helper/codec/base64.h"
#include "core/helper/codec/sha1.h"
#include "net/header_line.h"

namespace orvane::net {
namespace {

// The part behind its separator, or nothing for a part that the URL lacks.
std::string url_part(CURLU* url, CURLUPart part, const char* separator = "") {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK) return {};
    const std::unique_ptr<char, void (*)(void*)> owner(text, curl_free);
    return separator + std::string(text);
}

std::vector<std::string> comma_separated(std::string_view list) {
    std::vector<std::string> items;
    split_string_trim(list, ",", items, true);
    return items;
}

}  // namespace

WebSocketHandshake::WebSocketHandshake(std::string_view nonce, std::string_view protocols)
    : key_(base64_encode(nonce)), protocols_(protocols) {}

std::string WebSocketHandshake::request(const std::string& address, std::string_view user_agent,
                                        std::string_view referer) const {
    const std::unique_ptr<CURLU, void (*)(CURLU*)> url(curl_url(), curl_url_cleanup);
    if (curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK) return {};

    const std::string host = url_part(url.get(), CURLUPART_HOST) + url_part(url.get(), CURLUPART_PORT, ":");
    const HeaderLine headers[] = {
        {"Host", host},
        {"Upgrade", "websocket"},
        {"Connection", "Upgrade"},
        {"Sec-WebSocket-Version", "13"},
        {"Sec-WebSocket-Key", key_},
        {"Sec-WebSocket-Protocol", protocols_},
        {"User-Agent", user_agent},
        {"Referer", referer},
    };
    std::string head = "GET " + url_part(url.get(), CURLUPART_PATH) +
                       url_part(url.get(), CURLUPART_QUERY, "?") + " HTTP/1.1";
    for (const HeaderLine& header : headers) {
        // An empty value leaves its header out, so without protocols there is no
        // Sec-WebSocket-Protocol line. kEndOfHead closes the last line and adds the blank one.
        if (!header.value.empty()) head += "\r\n" + header.text();
    }
    return head.append(kEndOfHead);
}

bool WebSocketHandshake::is_accepted_by(std::string_view head) const {
    constexpr const char* kKeySuffix = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    std::map<std::string, std::string> headers;
    for (const std::string& line : split_string(head, "\r\n", true)) {
        if (const auto header = HeaderLine::parse(line))
            headers[to_lower(header->name)] = trimmed(header->value);
    }
    const std::string& protocol = headers["sec-websocket-protocol"];
    // Connection may be a list, so "Upgrade, Keep-Alive" passes. The request offers no extensions,
    // so a response that names one is refused.
    return head.starts_with("HTTP/1.1 101") && equals_ignore_case(headers["upgrade"], "websocket") &&
           std::ranges::count(comma_separated(to_lower(headers["connection"])), "upgrade") > 0 &&
           headers["sec-websocket-accept"] == base64_encode(sha1_bytes(key_ + kKeySuffix)) &&
           headers["sec-websocket-extensions"].empty() && (protocol.empty() || offers(protocol));
}

bool WebSocketHandshake::offers(std::string_view protocol) const {
    // Case counts here: when "chat,superchat" was offered, "chat" passes and "Chat" does not.
    return std::ranges::count(comma_separated(protocols_), protocol) > 0;
}

}  // namespace orvane::net
