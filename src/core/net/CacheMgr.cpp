#include "core/net/CacheMgr.h"

#include <ctime>
#include <map>
#include <optional>

#include "common/public/log.h"
#include "common/public/number_util.h"
#include "common/public/string_util.h"
#include "core/helper/codec/md5.h"
#include "core/helper/data/DataStreamMgr.h"
#include "core/helper/services/Container.h"
#include "core/html/window/H5Window.h"
#include "core/net/http_date.h"
#include "core/net/http_properties.h"
#include "platform/files.h"

namespace orvane {
namespace {

constexpr const char* kBodyLengthHeader = "ORV-VERIFY-LENGTH";
constexpr uint64_t kHeadSizeLimit = 4096;

// The headers of an entry, by their upper-case names.
using CacheHead = std::map<std::string, std::string>;

std::string head_path_of(const std::string& body_path) {
    return body_path + "_head";
}

// An entry whose two files agree: its headers, and its body, opened.
struct Entry {
    CacheHead head;
    FilePtr body;
};

// Only the folder's own regular files are entries: a link there is never followed, so whatever it leads to is
// neither read nor written.
FilePtr open_own_file(const std::string& path) {
    return open_regular_file(path, "rb", Links::Refused);
}

// Empty for a file that is missing, too long, cut short or damaged.
CacheHead readHeadFile(const std::string& path) {
    const FilePtr file = open_own_file(path);
    const std::string text = file ? read_opened(file.get(), kHeadSizeLimit - 1).value_or("") : "";
    if (!text.ends_with('\n') || contains(text, '\r') || contains(text, '\0')) return {};

    CacheHead head;
    // A value may hold '|' itself, as an entity tag may.
    for (const std::string& line : split_string(text, "\n", true)) {
        const size_t bar = line.find('|');
        if (bar != line.npos) head[to_upper(line.substr(0, bar))] = line.substr(bar + 1);
    }
    return head;
}

// The names alone go: a link among them, never what it leads to.
void removeEntry(const std::string& body_path) {
    remove_entry(body_path);
    remove_entry(head_path_of(body_path));
}

// Anything else under the entry's names is removed.
std::optional<Entry> openEntry(const std::string& body_path) {
    Entry entry{.body = open_own_file(body_path)};
    const std::optional<uint64_t> size = entry.body ? file_size(entry.body.get()) : std::nullopt;
    if (size) entry.head = readHeadFile(head_path_of(body_path));
    if (size && *size > 0 && static_cast<int64_t>(*size) == parse_int64(entry.head[kBodyLengthHeader])) {
        return entry;
    }
    // Windows keeps an open file's name.
    entry.body.reset();
    removeEntry(body_path);
    return std::nullopt;
}

// Nothing when the header gives no "max-age".
std::optional<int64_t> max_age_of(std::string_view cache_control) {
    std::vector<std::string> directives;
    split_string_trim(cache_control, ";,", directives, true);
    for (const std::string& directive : directives) {
        if (!contains(directive, "max-age")) continue;
        const size_t equals = directive.find('=');
        return equals == directive.npos ? -1 : parse_int64(directive.substr(equals + 1));
    }
    return std::nullopt;
}

bool isStale(CacheHead& head) {
    const int64_t now = std::time(nullptr);
    const std::string& cache_control = head["CACHE-CONTROL"];
    if (contains(cache_control, "no-cache")) return true;
    if (const std::optional<int64_t> max_age = max_age_of(cache_control)) {
        return now - net::parseHttpDate(head["DATE"]) > *max_age;
    }
    return now > net::parseHttpDate(head["EXPIRES"]);
}

// Empty when the server gave nothing to ask with.
std::string conditional_line(CacheHead& head) {
    if (const std::string& tag = head["ETAG"]; !tag.empty()) return "If-None-Match:" + tag;
    if (const std::string& date = head["LAST-MODIFIED"]; !date.empty()) return "If-Modified-Since:" + date;
    return {};
}

ObjectPtr<DataStream> loadEntry(Entry& entry) {
    ObjectPtr<DataStream> stream = read_file_stream(entry.body.get(), kLongestBody);
    if (stream) stream->setHeader(net::kInCacheHeader, "true");
    return stream;
}

// The length is the last thing written, so an entry that was interrupted anywhere fails openEntry(). Each
// file is written under a name of its own and then renamed over the entry's, so that no link there is
// followed.
void storeEntry(const std::string& body_path, DataStream& stream) {
    std::string head;
    for (const auto& [name, value] : stream.headers().entries()) {
        if (!equals_ignore_case(name, "Set-Cookie") && !equals_ignore_case(name, kBodyLengthHeader)) {
            head += name + '|' + value + '\n';
        }
    }
    const std::string length = std::to_string(stream.size());
    stream.setHeader(kBodyLengthHeader, length);
    head += kBodyLengthHeader + ('|' + length) + '\n';

    const std::string head_path = head_path_of(body_path);
    if (remove_entry(head_path) && replace_file(body_path, stream.view())) replace_file(head_path, head);
}

// A folder of the cache's own, as its entries are files of their own: anything else under its name is
// removed (a link, never what it leads to) and the folder made in its place.
bool make_own_folder(const std::string& path) {
    if (is_own_directory(path)) return true;
    remove_entry(path);
    return create_directories(path) && is_own_directory(path);
}

}  // namespace

void CacheMgr::init(std::string_view root) {
    const std::string folder = std::string(root) + (root.ends_with('/') ? "" : "/") + ".cache";
    create_directories(root);
    if (make_own_folder(folder) && make_own_folder(folder + "/items")) {
        item_dir_ = folder + "/items/";
    } else {
        log::error("The disk cache is off: %s/items cannot be made a folder of its own", folder.c_str());
    }

    // The listeners own the cache, since loads may go on while the services are being released.
    DataStreamMgr& loads = Container::instance().data_stream_mgr();
    loads.sigBeforeLoad.connect(
        [self = ObjectPtr(this)](uint32_t window_id, const Uri& uri, ObjectPtr<DataStream>& stream) {
            if (net::is_http(uri)) self->onBeforeLoad(window_id, uri, stream);
        });
    loads.sigAfterLoad.connect(
        [self = ObjectPtr(this)](uint32_t, const Uri& uri, ObjectPtr<DataStream>& stream) {
            if (net::is_http(uri)) self->onAfterLoad(uri, stream);
        });
}

std::string CacheMgr::entryPath(const Uri& uri) const {
    return item_dir_ + md5_string(uri.text, true);
}

void CacheMgr::onBeforeLoad(uint32_t window_id, const Uri& uri, ObjectPtr<DataStream>& stream) {
    const std::string referer = H5Window::find_requester(window_id).referer;
    if (!referer.empty()) uri.properties().set(net::kRefererProperty, referer);
    if (!enabled_ || item_dir_.empty()) return;

    const std::string path = entryPath(uri);
    const std::lock_guard guard(files_lock_);
    std::optional<Entry> entry = openEntry(path);
    if (!entry) return;
    if (isStale(entry->head)) {
        uri.properties().set(net::kValidatorProperty, conditional_line(entry->head));
    } else {
        stream = loadEntry(*entry);
    }
}

void CacheMgr::onAfterLoad(const Uri& uri, ObjectPtr<DataStream>& stream) {
    // The address may be used again, by a retry for one, when the entry is no longer there.
    const bool was_conditional = !uri.properties().get(net::kValidatorProperty).empty();
    uri.properties().erase(net::kValidatorProperty);
    if (!stream || item_dir_.empty()) return;

    const std::string path = entryPath(uri);
    const std::lock_guard guard(files_lock_);
    if (stream->headers().get(net::kStatusHeader) != "304") {
        if (enabled_) storeEntry(path, *stream);
    } else if (enabled_ || was_conditional) {
        std::optional<Entry> entry = openEntry(path);
        stream = entry ? loadEntry(*entry) : nullptr;
        if (stream) stream->setHeader(net::kStatusHeader, "304");
    }
}

}  // namespace orvane
