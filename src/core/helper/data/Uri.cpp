/*
 * Splits an address into parts and joins a reference to the parts of an address already split.
 * parse fills a fresh Uri: split_address recognises the scheme and passes the rest to
 * split_network_address or split_path, which cut views of the text that are copied into the
 * members. resolve goes the other way and builds its result from kind, scheme, host, port and
 * path, so the base's credentials, query and fragment do not reach it; only an empty reference
 * gives back the whole text.
 */
#include "core/helper/data/Uri.h"

#include <algorithm>
#include <tuple>

#include "common/public/string_util.h"
#include "platform/paths.h"

namespace orvane {
namespace {

// The schemes that are followed by "://". Each is known in lower and in upper case, but not in a mix.
struct SlashedScheme {
    std::string_view name;
    std::string_view upper_name;
    UriScheme kind;
    // Where this is false, all that follows "://" is path, query and fragment, and host and port
    // stay empty.
    bool has_authority;
};

constexpr std::string_view kSchemeEnd = "://";
constexpr SlashedScheme kSlashedSchemes[] = {
    {"http", "HTTP", UriScheme::Http, true},     {"https", "HTTPS", UriScheme::Https, true},
    {"ws", "WS", UriScheme::Ws, true},           {"wss", "WSS", UriScheme::Wss, true},
    {"file", "FILE", UriScheme::File, false},    {"apk", "APK", UriScheme::Apk, false},
    {"unity", "UNITY", UriScheme::Unity, false},
};

const SlashedScheme* find_slashed_scheme(std::string_view address) {
    const size_t end = address.find(kSchemeEnd);
    if (end == address.npos) return nullptr;
    const std::string_view name = address.substr(0, end);
    for (const SlashedScheme& scheme : kSlashedSchemes) {
        if (name == scheme.name || name == scheme.upper_name) return &scheme;
    }
    return nullptr;
}

bool starts_with_drive(std::string_view path) {
    return path.size() >= 2 && is_ascii_alpha(path[0]) && path[1] == ':';
}

// "/C:/x" becomes "C:/x".
std::string_view without_slash_before_drive(std::string_view path) {
    return path.starts_with('/') && starts_with_drive(path.substr(1)) ? path.substr(1) : path;
}

// What stands before and behind the first separator. Without one, everything is before it.
std::pair<std::string_view, std::string_view> cut_at(std::string_view text, char separator) {
    const size_t position = text.find(separator);
    if (position == text.npos) return {text, {}};
    return {text.substr(0, position), text.substr(position + 1)};
}

// The slash itself is dropped: "a/b/c" gives "a/b", while "/a" and "a" both give the empty text.
std::string_view up_to_last_slash(std::string_view path) {
    const size_t slash = path.rfind('/');
    return path.substr(0, slash == path.npos ? 0 : slash);
}

// The '?' is looked for first, so a '#' in front of it stays in the path.
void split_path(std::string_view text, Uri& uri) {
    if (contains(text, '?')) {
        const auto [path, rest] = cut_at(text, '?');
        uri.path = path;
        std::tie(uri.query, uri.fragment) = cut_at(rest, '#');
    } else {
        std::tie(uri.path, uri.fragment) = cut_at(text, '#');
    }
}

// `text` is what follows "://". An address whose '#' comes before its '?' is left without parts.
void split_network_address(std::string_view text, Uri& uri) {
    std::string_view authority = text.substr(0, text.find('/'));
    const std::string_view path = text.substr(authority.size());
    // Without a '#', find returns npos, the largest value, so the comparison fails and the address
    // is split as usual.
    if (contains(path, '?') && path.find('#') < path.find('?')) return;

    split_path(path, uri);
    if (contains(authority, '@')) {
        const auto [credentials, server] = cut_at(authority, '@');
        // "u:p@h:80" gives user "u", password "p", host "h" and port "80".
        std::tie(uri.user, uri.password) = cut_at(credentials, ':');
        authority = server;
    }
    std::tie(uri.host, uri.port) = cut_at(authority, ':');
}

void split_address(std::string_view address, Uri& uri) {
    constexpr std::string_view kJarPrefix = "jar:";
    if (const SlashedScheme* scheme = find_slashed_scheme(address)) {
        uri.kind = scheme->kind;
        uri.scheme = scheme->name;
        address.remove_prefix(scheme->name.size() + kSchemeEnd.size());
        if (scheme->has_authority) return split_network_address(address, uri);
        if (uri.kind == UriScheme::File) address = without_slash_before_drive(address);
    } else if (address.starts_with(kJarPrefix) && contains(address, '!')) {
        uri.kind = UriScheme::Jar;
        uri.scheme = "jar";
        std::tie(uri.host, address) = cut_at(address.substr(kJarPrefix.size()), '!');
    } else if (address.starts_with('/') || starts_with_drive(address)) {
        uri.kind = UriScheme::File;
        uri.scheme = "file";
    }
    split_path(address, uri);
}

// Only the dot segments at the start of a reference count; later ones stay in the result. The directory keeps
// at least its first `kept` characters.
void apply_leading_dot_segments(std::string_view& directory, std::string_view& reference, size_t kept) {
    while (true) {
        // An exhausted reference gives an empty segment, which ends the loop. With `kept` 0,
        // directory "a/b" and reference "../../../c" end as "" and "c": the surplus ".." is
        // consumed without effect.
        const auto [segment, rest] = cut_at(reference, '/');
        if (segment != "." && segment != "..") return;
        if (segment == ".." && directory.size() > kept) directory = up_to_last_slash(directory);
        reference = rest;
    }
}

}  // namespace

Uri Uri::fromWorkingDirectory(std::string_view path) {
    std::string address = "file://" + getCurrentDirectory() + '/' + std::string(path);
    // Backslashes are turned first, so that "\.\" is also found as "/./" in the next step.
    std::replace(address.begin(), address.end(), '\\', '/');
    return Uri(string_replace_all(address, "/./", "/"));
}

void Uri::parse(std::string_view address) {
    constexpr std::string_view kConfigMarker = "__OvExtConfig=";
    constexpr std::string_view kFilePrefix = "file://";

    Uri parsed;  // `address` may be one of our own members.
    // The move at the end replaces every member, so the handle is carried over here; without this,
    // parsing again would lose the properties.
    parsed.properties_ = properties_;
    if (const size_t marker = address.find(kConfigMarker); marker != address.npos) {
        parsed.extConfig = cut_at(address.substr(marker + kConfigMarker.size()), '&').first;
    }
    split_address(address, parsed);
    parsed.text = address;
    if (address.starts_with(kFilePrefix) && starts_with_drive(address.substr(kFilePrefix.size()))) {
        parsed.text.insert(kFilePrefix.size(), "/");
    }
    *this = std::move(parsed);
}

std::string Uri::resolve(std::string_view reference) const {
    if (reference.empty()) return text;
    if (contains(reference, ':')) return std::string(reference);

    // A path with a drive letter may be written as Windows writes it, with '\\' for '/'. Nothing climbs above
    // its drive.
    std::string base = path;
    // An address given as "/C:/x", without a scheme, keeps its slash in `path`, so the drive is
    // looked for behind it.
    const bool has_drive = kind == UriScheme::File && starts_with_drive(without_slash_before_drive(path));
    if (has_drive) {
        base = without_slash_before_drive(path);
        std::replace(base.begin(), base.end(), '\\', '/');
    }
    constexpr size_t kDriveLength = 2;

    std::string origin = port.empty() ? host : host + ':' + port;
    std::string location;
    if (reference.starts_with('/')) {
        if (has_drive) origin = {'/', base[0], ':'};
    } else {
        if (has_drive) origin += '/';
        std::string_view directory = up_to_last_slash(base);
        // A base such as "C:x" has no slash and so an empty directory; the drive is put back
        // before the dot segments are applied.
        if (has_drive && directory.size() < kDriveLength)
            directory = std::string_view(base).substr(0, kDriveLength);
        apply_leading_dot_segments(directory, reference, has_drive ? kDriveLength : 0);
        location = directory;
        // No slash is added when the base has no origin, directory or leading slash: from "a.png",
        // "b.png" gives "b.png" and not "/b.png".
        if (!origin.empty() || !directory.empty() || base.starts_with('/')) location += '/';
    }
    location += reference;

    if (kind == UriScheme::Plain) return origin + location;
    if (kind == UriScheme::Jar) return scheme + ':' + origin + '!' + location;
    return scheme + std::string(kSchemeEnd) + origin + location;
}

KVMap& Uri::properties() const {
    if (!properties_) properties_ = make_object<KVMap>();
    return *properties_;
}

}  // namespace orvane
