// The reader of settings files: "key = value" lines, with ';' or '#' opening a comment line.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace orvane {

class Settings {
public:
    // A file that cannot be read gives empty settings.
    static Settings load(std::string_view path);

    // Empty when absent. A key under a "[section]" line is named "section/key".
    std::string_view get(std::string_view key) const;

private:
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace orvane
