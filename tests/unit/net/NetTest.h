// A running engine and the loopback servers.
#pragma once

#include <gmock/gmock.h>

#include <optional>

#include "common/public/string_util.h"
#include "core/helper/data/DataStreamMgr.h"
#include "core/helper/services/Container.h"
#include "core/net/INetService.h"
#include "support/LoopbackServers.h"
#include "support/RecordingHost.h"

namespace orvane::test {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

// When not empty, the file of the only certificate that new transfers trust.
inline std::string trusted_certificate;

class NetTest : public testing::Test {
protected:
    struct Loaded {
        ObjectPtr<DataStream> stream;
        int code = -1;

        std::string body() const { return stream ? std::string(stream->view()) : "(nothing)"; }
        std::string header(std::string_view name) const { return stream->headers().get(name); }
    };

    ~NetTest() override { trusted_certificate.clear(); }

    static net::INetService& service() { return *Container::instance().find_service<net::INetService>(); }
    static DataStreamMgr& loads() { return Container::instance().data_stream_mgr(); }

    // One attempt, without retries.
    Loaded load(const std::string& url, uint32_t window_id = 0) {
        const auto loaded = std::make_shared<Loaded>();
        loads().loadAsync(window_id, Uri(url), [loaded](ObjectPtr<DataStream> stream, const Uri&, int code) {
            *loaded = {stream, code};
        });
        EXPECT_TRUE(host->run_until([&] { return loaded->code != -1; })) << url;
        return *loaded;
    }

    // The statuses that the server has answered with since this was last asked: "200 304".
    std::string statuses_seen() {
        std::vector<std::string> statuses;
        const ObjectPtr<DataStream> seen = loads().loadSync(0, Uri(servers.http + "/seen"));
        if (seen) statuses = split_string(seen->view(), "\n", true);
        for (std::string& line : statuses) line.erase(line.find(' '));
        return join_string(statuses, " ");
    }

    // The server's answer to a request, made of these query parameters.
    std::string answer(const std::string& query) const {
        return servers.http + "/answer?" + string_replace_all(query, " ", "+");
    }
    std::string raw_answer(const std::string& text) const {
        return servers.http +
               "/raw?text=" + string_replace_all(string_replace_all(text, " ", "+"), "\n", "%0D%0A");
    }
    std::string refused(const std::string& scheme) const {
        return scheme + "://127.0.0.1:" + std::to_string(servers.refused_port);
    }

    LoopbackServers servers;
    std::optional<RecordingHost> host{std::in_place};
};

}  // namespace orvane::test
