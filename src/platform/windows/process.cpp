#include "platform/process.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <thread>

#include "platform/files.h"
#include "platform/windows/wide.h"

namespace orvane {
namespace {

class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { close(); }

    HANDLE get() const { return handle_; }
    HANDLE* put() {
        close();
        return &handle_;
    }
    explicit operator bool() const { return handle_ != nullptr; }
    void close() {
        if (handle_) CloseHandle(handle_);
        handle_ = nullptr;
    }

private:
    HANDLE handle_ = nullptr;
};

struct Pipe {
    Handle reader;
    Handle writer;
    bool open() { return CreatePipe(reader.put(), writer.put(), nullptr, 0); }
};

// Appends one argument so that the child's C library reads it back unchanged: quotes around it, and
// backslashes doubled only where a quote follows them.
void append_argument(std::wstring& command_line, const std::wstring& argument) {
    command_line += L'"';
    size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        command_line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        command_line += c;
    }
    command_line.append(backslashes * 2, L'\\');
    command_line += L'"';
}

std::wstring command_line_of(const std::string& program, const std::vector<std::string>& arguments) {
    std::wstring command_line;
    append_argument(command_line, windows::to_wide(program));
    for (const std::string& argument : arguments) {
        command_line += L' ';
        append_argument(command_line, windows::to_wide(argument));
    }
    return command_line;
}

// Only the three handles given are inherited, whatever other threads open meanwhile.
bool start_child(const std::string& program, const std::vector<std::string>& arguments, HANDLE input,
                 HANDLE output, HANDLE error, PROCESS_INFORMATION& child) {
    HANDLE inherited[] = {input, output, error};
    for (HANDLE handle : inherited) SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);

    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<char> attributes(size);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.data());
    if (!InitializeProcThreadAttributeList(list, 1, 0, &size)) return false;
    bool started = false;
    if (UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited, sizeof inherited,
                                  nullptr, nullptr)) {
        STARTUPINFOEXW startup{};
        startup.StartupInfo.cb = sizeof startup;
        startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
        startup.StartupInfo.hStdInput = input;
        startup.StartupInfo.hStdOutput = output;
        startup.StartupInfo.hStdError = error;
        std::wstring command_line = command_line_of(program, arguments);
        // The program is named as a path, so the system searches nowhere for it.
        started = CreateProcessW(windows::to_wide(program).c_str(), command_line.data(), nullptr, nullptr,
                                 TRUE, CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr,
                                 &startup.StartupInfo, &child);
    }
    DeleteProcThreadAttributeList(list);
    return started;
}

void write_all(HANDLE pipe, std::string_view bytes) {
    constexpr size_t kLargestWrite = 1 << 20;
    while (!bytes.empty()) {
        DWORD written = 0;
        const auto length = static_cast<DWORD>(std::min(bytes.size(), kLargestWrite));
        if (!WriteFile(pipe, bytes.data(), length, &written, nullptr)) return;
        bytes.remove_prefix(written);
    }
}

// Reads until the writer is gone; of what comes after the first `most` bytes, only the reading is done.
std::string read_all(HANDLE pipe, size_t most = SIZE_MAX) {
    std::string output;
    char block[10240];
    DWORD count = 0;
    while (ReadFile(pipe, block, sizeof block, &count, nullptr) && count > 0)
        output.append(block, std::min<size_t>(count, most - output.size()));
    return output;
}

// Ends the child once the time is up, unless it is told before that the child is done.
class Watchdog {
public:
    Watchdog(HANDLE process, FilterTimeLimit* limit) : done_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
        if (!limit || !done_) return;
        thread_ = std::thread([this, process, limit] {
            HANDLE waited[] = {process, done_.get()};
            const auto most = std::clamp<int64_t>(limit->most.count(), 0, INFINITE - 1);
            if (WaitForMultipleObjects(2, waited, FALSE, static_cast<DWORD>(most)) != WAIT_TIMEOUT) return;
            limit->exceeded = true;
            TerminateProcess(process, 1);
        });
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
    ~Watchdog() {
        if (done_) SetEvent(done_.get());
        if (thread_.joinable()) thread_.join();
    }

private:
    Handle done_;
    std::thread thread_;
};

}  // namespace

std::string find_program(std::string_view name, const std::vector<std::string>& directories) {
    for (const std::string& directory : directories) {
        const std::string path = directory + "/" + std::string(name) + ".exe";
        if (!directory.empty() && is_regular_file(path)) return path;
    }
    return {};
}

std::optional<std::string> run_filter(const std::string& program, const std::vector<std::string>& arguments,
                                      std::string_view input, std::string* errors,
                                      FilterTimeLimit* time_limit) {
    if (errors) errors->clear();
    if (time_limit) time_limit->exceeded = false;
    if (program.empty() || program.find('\0') != program.npos) return std::nullopt;
    Pipe to_child;
    Pipe from_child;
    Pipe errors_from_child;
    if (!to_child.open() || !from_child.open() || !errors_from_child.open()) return std::nullopt;

    PROCESS_INFORMATION child{};
    if (!start_child(program, arguments, to_child.reader.get(), from_child.writer.get(),
                     errors_from_child.writer.get(), child))
        return std::nullopt;
    const Handle process(child.hProcess);
    const Handle main_thread(child.hThread);
    to_child.reader.close();
    from_child.writer.close();
    errors_from_child.writer.close();

    // The input goes in and the error output comes out on threads of their own, so that no side waits for
    // ever on a full pipe. A child that quits early breaks the pipe, and the writer stops.
    std::thread writer([&] {
        write_all(to_child.writer.get(), input);
        to_child.writer.close();
    });
    std::string kept_errors;
    std::thread error_reader(
        [&] { kept_errors = read_all(errors_from_child.reader.get(), kKeptFilterErrors); });
    std::string output;
    {
        // Ending the child closes its output, which ends the reading.
        const Watchdog watchdog(process.get(), time_limit);
        output = read_all(from_child.reader.get());
    }
    if (WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT) TerminateProcess(process.get(), 1);
    // A child that closed its output without reading its input leaves the writer blocked until it ends.
    WaitForSingleObject(process.get(), INFINITE);
    writer.join();
    error_reader.join();
    if (errors) *errors = std::move(kept_errors);
    return output;
}

}  // namespace orvane
