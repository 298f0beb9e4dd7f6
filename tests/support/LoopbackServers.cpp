/*
 * Obtains one line of JSON that tells where the test servers listen, and spreads its members over
 * the public fields. The line comes from ORVANE_TEST_SERVERS if that is set, and otherwise from a
 * node process started here, which on Windows is refused with an exception. One end of a socket
 * pair keeps that process alive until the destructor closes it.
 */
#include "support/LoopbackServers.h"

#include <cstdlib>
#include <stdexcept>

#ifndef _WIN32
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace orvane::test {
namespace {

// A member of a flat JSON object whose texts need no escapes.
std::string json_member(const std::string& json, const std::string& name) {
    // The quotes and the colon belong to the search, so "http" does not match the start of
    // "https".
    const size_t key = json.find('"' + name + "\":");
    if (key == json.npos) throw std::runtime_error("The test servers did not start.");
    // Skipping an optional quote lets texts and numbers share this code: in {"tcp":8080} the value
    // starts at the 8 and ends before the brace.
    const size_t start = json.find_first_not_of('"', json.find(':', key) + 1);
    return json.substr(start, json.find_first_of("\",}", start) - start);
}

#ifdef _WIN32
std::string start_servers(int&, int&) {
    throw std::runtime_error(
        "Run the test under tests/support/with_servers.py, which starts the test servers.");
}
#else
// Their line, from servers that end when the channel closes.
std::string start_servers(int& process, int& channel) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) throw std::runtime_error("socketpair");
    channel = ends[0];

    char program[] = "node", script[] = ORVANE_SERVERS_SCRIPT;
    char* const arguments[] = {program, script, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's input and output are the same socket. Both original ends close on exec, and only
    // these duplicates survive in the child, so it sees the end of its input once the parent
    // closes its own end.
    for (int stream : {STDIN_FILENO, STDOUT_FILENO})
        posix_spawn_file_actions_adddup2(&actions, ends[1], stream);
    posix_spawnp(&process, program, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this end too, the read below would wait forever for a child that ended
    // without a line.
    close(ends[1]);

    std::string line;
    // End of stream or an error also ends the loop. The line is then empty, and json_member throws
    // for it.
    for (char next; read(channel, &next, 1) == 1 && next != '\n';) line += next;
    return line;
}
#endif

}  // namespace

LoopbackServers::LoopbackServers() {
    // Servers that were started for this program, where it cannot start them itself.
    const char* given = std::getenv("ORVANE_TEST_SERVERS");
    const std::string line = given ? std::string(given) : start_servers(process_, channel_);
    http = json_member(line, "http");
    https = json_member(line, "https");
    ws = json_member(line, "ws");
    wss = json_member(line, "wss");
    tcp_port = static_cast<uint16_t>(std::stoi(json_member(line, "tcp")));
    refused_port = static_cast<uint16_t>(std::stoi(json_member(line, "refused")));
    certificate_file = json_member(line, "certificate");
}

LoopbackServers::~LoopbackServers() {
#ifndef _WIN32
    // Servers named by the environment variable leave the channel at -1, and they are not this
    // object's to stop.
    if (channel_ < 0) return;
    // The close must come first, because it is what makes the process end that waitpid waits for.
    close(channel_);
    waitpid(process_, nullptr, 0);
#endif
}

}  // namespace orvane::test
