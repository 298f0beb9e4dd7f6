#include "support/LoopbackServers.h"

#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace orvane::test {
namespace {

// A member of a flat JSON object whose texts need no escapes.
std::string json_member(const std::string& json, const std::string& name) {
    const size_t key = json.find('"' + name + "\":");
    if (key == json.npos) throw std::runtime_error("The test servers did not start.");
    const size_t start = json.find_first_not_of('"', json.find(':', key) + 1);
    return json.substr(start, json.find_first_of("\",}", start) - start);
}

}  // namespace

LoopbackServers::LoopbackServers() {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) throw std::runtime_error("socketpair");
    channel_ = ends[0];

    char program[] = "node", script[] = ORVANE_SERVERS_SCRIPT;
    char* const arguments[] = {program, script, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int stream : {STDIN_FILENO, STDOUT_FILENO})
        posix_spawn_file_actions_adddup2(&actions, ends[1], stream);
    posix_spawnp(&process_, program, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);

    std::string line;
    for (char next; read(channel_, &next, 1) == 1 && next != '\n';) line += next;
    http = json_member(line, "http");
    https = json_member(line, "https");
    ws = json_member(line, "ws");
    wss = json_member(line, "wss");
    tcp_port = static_cast<uint16_t>(std::stoi(json_member(line, "tcp")));
    refused_port = static_cast<uint16_t>(std::stoi(json_member(line, "refused")));
    certificate_file = json_member(line, "certificate");
}

LoopbackServers::~LoopbackServers() {
    close(channel_);
    waitpid(process_, nullptr, 0);
}

}  // namespace orvane::test
