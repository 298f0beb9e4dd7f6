// The host of the endurance run: it goes through the C interface alone, serves the page's files from memory,
// draws nothing, and counts what the engine takes from it and gives back: host memory, fonts, textures, the
// canvas's textures and the files it has read.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "orvane/orvane.h"

namespace orvane::endurance {

// What is outstanding of each kind, and how many were ever made.
struct Counter {
    int64_t made = 0;
    int64_t live = 0;
    void add() { ++made, ++live; }
    void remove() { --live; }
};

struct HostCounts {
    Counter blocks, fonts, textures, vector_textures, files, attachments;
    Counter children;  // Windows opened by the page.
    int64_t block_bytes = 0;
    int64_t frames = 0;
    int64_t input_shown = 0;
    // What the page reported through `external`: answers to its requests and echoes on its socket.
    int64_t answered = 0, echoed = 0;
    // How often the clip or the sound started playing.
    int64_t played = 0;
    // Loads of the native extension, and those that the page let go of itself.
    Counter extensions;
    // Releases of something that was never made, or made twice under one id.
    int64_t unknown_releases = 0;
    int64_t unmade_textures_released = 0;
    int64_t warnings = 0;
    int64_t script_errors = 0;
};

// The one host of the process: the callbacks cannot carry state.
class EnduranceHost {
public:
    // `files` maps each address under "unity://endurance/" to its bytes; `globals` become properties of
    // the page's global `endurance` before its scripts run.
    EnduranceHost(std::map<std::string, std::string> files, std::map<std::string, std::string> globals);
    ~EnduranceHost();
    EnduranceHost(const EnduranceHost&) = delete;
    EnduranceHost& operator=(const EnduranceHost&) = delete;

    static EnduranceHost& current() { return *current_; }

    // Destroys the window and stops the engine; the counts stay to be read.
    void shutdown();

    OvWindow* create_window(uint32_t id);
    // Destroys the page's child window first.
    void destroy_window();
    // The page's window.open: one child at a time, which the host keeps until the page closes it or goes.
    uint32_t open_child(const char* url);
    void close_child(uint32_t id);
    // A frame of the child, or its end when it was closed.
    void run_child(float seconds);
    OvWindow* window() const { return window_; }
    uint32_t window_id() const { return window_id_; }

    const std::string& file(const std::string& address) const;
    const HostCounts& counts() const { return counts_; }
    // The text input that the page last asked for is shown.
    bool input_shown() const { return input_shown_; }
    // Answers the slot elements' requests for the host's objects: those named "missing…" fail.
    void answer_mounts();
    // The last lines of warnings and errors, for the report.
    const std::vector<std::string>& problems() const { return problems_; }

    // Only the callbacks use these.
    HostCounts& mutable_counts() { return counts_; }
    std::map<void*, uint32_t>& blocks() { return blocks_; }
    std::map<int32_t, uint32_t>& font_sizes() { return font_sizes_; }
    std::map<uint32_t, uint32_t>& textures() { return textures_; }
    std::map<int32_t, std::vector<uint8_t>>& vector_textures() { return vector_textures_; }
    std::map<int32_t, std::string>& loaded_files() { return loaded_files_; }
    std::map<uint32_t, std::string>& attachments() { return attachments_; }
    std::vector<uint32_t>& unanswered_mounts() { return unanswered_mounts_; }
    // Guards the files handed out, the problems and their counts: workers read files and log too.
    std::mutex& worker_lock() { return worker_lock_; }
    int32_t next_handle() { return ++last_handle_; }
    void set_input_shown(bool shown) { input_shown_ = shown; }
    void note_problem(const char* text, bool script_error = false);
    const std::map<std::string, std::string>& globals() const { return globals_; }

private:
    inline static EnduranceHost* current_ = nullptr;

    std::map<std::string, std::string> files_;
    std::map<std::string, std::string> globals_;
    OvWindow* window_ = nullptr;
    uint32_t window_id_ = 0;
    OvWindow* child_ = nullptr;
    bool child_closed_ = false;
    bool input_shown_ = false;
    bool running_ = true;
    HostCounts counts_;
    std::map<void*, uint32_t> blocks_;                         // Host memory, with its size.
    std::map<int32_t, uint32_t> font_sizes_;                   // Live fonts.
    std::map<uint32_t, uint32_t> textures_;                    // Live textures, with their window.
    std::map<int32_t, std::vector<uint8_t>> vector_textures_;  // The canvas's, with their pixels.
    std::map<int32_t, std::string> loaded_files_;              // Handed out by load_file, by token.
    std::map<uint32_t, std::string> attachments_;              // Mounted for slot elements, with the name.
    std::vector<uint32_t> unanswered_mounts_;
    std::vector<std::string> problems_;
    int32_t last_handle_ = 0;
    std::mutex worker_lock_;
};

}  // namespace orvane::endurance
