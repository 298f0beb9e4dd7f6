#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <limits>
#include <optional>

#include "platform/files.h"

namespace orvane {
namespace {

class Pipe {
public:
    Pipe() { opened_ = pipe2(ends_, O_CLOEXEC) == 0; }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    ~Pipe() {
        if (ends_[0] >= 0) close(ends_[0]);
        close_writer();
    }

    bool opened() const { return opened_; }
    int reader() const { return ends_[0]; }
    int writer() const { return ends_[1]; }
    void close_writer() {
        if (ends_[1] >= 0) close(ends_[1]);
        ends_[1] = -1;
    }

private:
    int ends_[2] = {-1, -1};
    bool opened_;
};

// posix_spawn, unlike fork, does not copy the page tables of a large game process.
pid_t spawn_filter(const std::string& program, const std::vector<std::string>& arguments, int input,
                   int output, int errors) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errors, STDERR_FILENO);
    pid_t child = -1;
    const int error = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? child : -1;
}

bool should_retry() {
    return errno == EINTR || errno == EAGAIN;
}

// Reads the child's error output as it comes, without waiting, and keeps the start of it.
class ErrorReader {
public:
    ErrorReader(const Pipe& from_child, std::string* kept) : pipe_(from_child), kept_(kept) {
        fcntl(pipe_.reader(), F_SETFL, O_NONBLOCK);
    }

    // While open, the child may write more.
    int open_reader() const { return open_ ? pipe_.reader() : -1; }

    // False once nothing more is there for now.
    bool read_some() {
        char block[4096];
        const ssize_t count = read(pipe_.reader(), block, sizeof block);
        if (count == 0 || (count < 0 && !should_retry())) open_ = false;
        if (count <= 0) return false;
        if (kept_ && kept_->size() < kKeptFilterErrors)
            kept_->append(block, std::min(static_cast<size_t>(count), kKeptFilterErrors - kept_->size()));
        return true;
    }

private:
    const Pipe& pipe_;
    std::string* kept_;
    bool open_ = true;
};

// Milliseconds until the deadline for poll, which waits for ever on -1.
int poll_timeout(const std::optional<std::chrono::steady_clock::time_point>& deadline) {
    if (!deadline) return -1;
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now()).count();
    return static_cast<int>(std::clamp<decltype(left)>(left, 0, std::numeric_limits<int>::max()));
}

// Writes and reads together, so that no side waits for ever on a full pipe. False when the deadline passed
// before the child closed its output.
bool exchange_with_filter(Pipe& to_child, const Pipe& from_child, ErrorReader& errors, std::string_view input,
                          std::string& output,
                          const std::optional<std::chrono::steady_clock::time_point>& deadline) {
    fcntl(to_child.writer(), F_SETFL, O_NONBLOCK);
    for (;;) {
        if (input.empty()) to_child.close_writer();
        pollfd ready[] = {{from_child.reader(), POLLIN, 0},
                          {to_child.writer(), POLLOUT, 0},
                          {errors.open_reader(), POLLIN, 0}};
        const int timeout = poll_timeout(deadline);
        const int ready_count = poll(ready, 3, timeout);
        if (ready_count < 0 && !should_retry()) break;
        if (ready_count == 0) {
            if (poll_timeout(deadline) == 0) return false;
            continue;
        }
        if (ready[1].revents) {
            const ssize_t written = write(to_child.writer(), input.data(), input.size());
            if (written >= 0) input.remove_prefix(written);
            if (written < 0 && !should_retry()) input = {};
        }
        if (ready[2].revents) errors.read_some();
        if (ready[0].revents) {
            char block[10240];
            const ssize_t count = read(from_child.reader(), block, sizeof block);
            if (count == 0 || (count < 0 && !should_retry())) break;
            if (count > 0) output.append(block, count);
        }
    }
    // What the child wrote there before it closed its output is in the pipe by now.
    while (errors.read_some()) continue;
    return true;
}

void end_and_reap(pid_t child) {
    if (waitpid(child, nullptr, WNOHANG) != 0) return;
    kill(child, SIGKILL);
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) continue;
}

}  // namespace

std::string find_program(std::string_view name, const std::vector<std::string>& directories) {
    for (const std::string& directory : directories) {
        const std::string path = directory + "/" + std::string(name);
        if (!directory.empty() && is_regular_file(path)) return path;
    }
    return {};
}

std::optional<std::string> run_filter(const std::string& program, const std::vector<std::string>& arguments,
                                      std::string_view input, std::string* errors,
                                      FilterTimeLimit* time_limit) {
    // We keep the reading end of the child's input open too: a child that quits early cannot raise SIGPIPE.
    Pipe to_child;
    Pipe from_child;
    Pipe errors_from_child;
    if (errors) errors->clear();
    if (time_limit) time_limit->exceeded = false;
    if (!to_child.opened() || !from_child.opened() || !errors_from_child.opened()) return std::nullopt;
    const pid_t child =
        spawn_filter(program, arguments, to_child.reader(), from_child.writer(), errors_from_child.writer());
    if (child < 0) return std::nullopt;
    std::optional<std::chrono::steady_clock::time_point> deadline;
    if (time_limit) deadline = std::chrono::steady_clock::now() + time_limit->most;
    from_child.close_writer();
    errors_from_child.close_writer();
    ErrorReader error_reader(errors_from_child, errors);
    std::string output;
    const bool finished = exchange_with_filter(to_child, from_child, error_reader, input, output, deadline);
    if (time_limit) time_limit->exceeded = !finished;
    end_and_reap(child);
    return output;
}

}  // namespace orvane
