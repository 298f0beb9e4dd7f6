// Runs the conversion tool `ofbs` on pages and scripts that were not compiled beforehand.
#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "common/public/km_object.h"
#include "core/helper/data/DataStream.h"

namespace orvane {

// A service of the container. Each conversion starts a process and blocks until it has answered; a tool
// that fails gives an empty stream, and one that cannot be started is also logged.
class FbsUtil : public ReferrenceObject<0> {
public:
    // Looks beside the plug-in, then in the working directory and its "samples" and "test" folders.
    FbsUtil();
    explicit FbsUtil(std::vector<std::string> search_list) : search_list_(std::move(search_list)) {}

    // Never null: without the tool, a built-in page that says where it was looked for.
    ObjectPtr<DataStream> compile_html(std::string_view text) const;
    // Null without the tool, which the first such script logs: script text cannot run without it.
    ObjectPtr<DataStream> compile_script(std::string_view text, bool is_module = false) const;

private:
    ObjectPtr<DataStream> run_tool(std::vector<std::string> arguments, std::string_view input) const;
    ObjectPtr<DataStream> missing_tool_page() const;

    std::vector<std::string> search_list_;
    mutable std::atomic<bool> told_missing_{false};
};

}  // namespace orvane
