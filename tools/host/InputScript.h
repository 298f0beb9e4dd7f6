// The file behind --input: one action a line, played into the main window at one line a frame.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class Host;

class InputScript {
public:
    // Does a line's work for this frame; false to be called again in the next.
    using Step = std::function<bool(Host&)>;

    // An empty path gives a script without lines. Throws UsageError, which names the line at fault.
    explicit InputScript(const std::string& path);

    void play_frame(Host& host);
    bool is_finished() const { return next_step_ == steps_.size(); }

    // A step that lasts until `text` has been logged, after the texts of the earlier ones.
    Step wait_for_log(std::string text);
    // Any thread.
    void note_log(std::string_view line);

private:
    std::vector<Step> steps_;
    size_t next_step_ = 0;
    std::vector<std::string> awaited_texts_;
    std::atomic<size_t> texts_seen_ = 0;
};

// The actions and their arguments, for --help.
std::string describe_input_actions();

}  // namespace host
