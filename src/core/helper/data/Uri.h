// The address of a resource, split into its parts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/public/km_object.h"
#include "core/helper/data/KVMap.h"

namespace orvane {

enum class UriScheme : int32_t { Plain = 0, Http, Https, File, Apk, Unity, Jar, Ws, Wss };

// Parsing never fails: a text without a known scheme is a Plain path. Nothing is percent-decoded.
class Uri {
public:
    Uri() = default;
    explicit Uri(std::string_view address) { parse(address); }

    // The "file://" address of a path under the working directory.
    static Uri fromWorkingDirectory(std::string_view path);

    // Replaces every part; the properties stay.
    void parse(std::string_view address);

    // The address that `reference` denotes from here. Any reference with a ':' in it is absolute. In a path
    // with a drive letter, '\' is taken for '/', and ".." goes no higher than the drive.
    std::string resolve(std::string_view reference) const;

    // What travels with a request. Made on first use, and shared by the copies made after that.
    KVMap& properties() const;

    std::string text;  // The whole address.
    UriScheme kind = UriScheme::Plain;
    std::string scheme;  // In lower case, without ':'.
    std::string user;
    std::string password;
    std::string host;  // For Jar, the archive.
    std::string port;
    std::string path;
    std::string fragment;   // Without '#'.
    std::string query;      // Without '?'.
    std::string extConfig;  // The value of "__OvExtConfig=", which stays in `text` and `query`.

private:
    mutable ObjectPtr<KVMap> properties_;
};

}  // namespace orvane
