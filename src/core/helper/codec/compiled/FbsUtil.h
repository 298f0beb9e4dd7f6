// Runs the conversion tool `ofbs` on pages and scripts that were not compiled beforehand.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "common/public/km_object.h"
#include "core/helper/data/DataStream.h"

namespace orvane {

// A service of the container. Each conversion starts a process and blocks until it has answered; a tool
// that fails gives an empty stream, and one that cannot be started, or that takes longer than its time, is
// also logged.
class FbsUtil : public ReferrenceObject<0> {
public:
    // How long the tool may take: this, and a second more for each MiB of text. It compiles some ten MiB a
    // second, so only a tool that is stuck, or that has met text it takes far too long over, is ended.
    static constexpr std::chrono::milliseconds kBaseTimeLimit{5000};

    // Looks beside the plug-in, then in the working directory and its "samples" and "test" folders.
    FbsUtil();
    explicit FbsUtil(std::vector<std::string> search_list,
                     std::chrono::milliseconds base_time_limit = kBaseTimeLimit)
        : search_list_(std::move(search_list)), base_time_limit_(base_time_limit) {}

    // Never null: without the tool, a built-in page that says where it was looked for, which is also logged.
    // The page's name goes into what is logged.
    ObjectPtr<DataStream> compile_html(std::string_view text, std::string_view page = {}) const;
    // Null without the tool, which the first such script logs: script text cannot run without it.
    ObjectPtr<DataStream> compile_script(std::string_view text, bool is_module = false,
                                         std::string_view source = {}) const;

private:
    ObjectPtr<DataStream> run_tool(std::vector<std::string> arguments, std::string_view input,
                                   std::string_view source) const;
    ObjectPtr<DataStream> missing_tool_page() const;

    std::vector<std::string> search_list_;
    std::chrono::milliseconds base_time_limit_;
    mutable std::atomic<bool> told_missing_{false};
};

}  // namespace orvane
