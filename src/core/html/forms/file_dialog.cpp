#include "core/html/forms/file_dialog.h"

#include <algorithm>
#include <memory>
#include <span>

#include "common/public/string_util.h"
#include "common/public/tinystl/unordered_map.h"
#include "core/helper/services/GlobalVar.h"
#include "core/helper/tasks/MainThreadQueue.h"
#include "core/html/forms/IInputDelegate.h"
#include "platform/paths.h"

namespace orvane {
namespace {

using FileTypeRow = std::pair<std::string_view, std::string_view>;

constexpr FileTypeRow kExtensionsByAcceptedType[] = {
    {"image/jpeg", ".jpg;.jpeg"}, {"image/png", ".png"},
    {"image/gif", ".gif"},        {"image/*", ".jpg;.jpeg;.png;.gif"},
    {"audio/mpeg", ".mp3"},       {"audio/*", ".mp3"},
    {"video/mp4", ".mp4"},        {"video/*", ".mp4"},
    {"text/plain", ".txt"},       {"text/html", ".html;.htm"},
    {"application/pdf", ".pdf"},  {"application/zip", ".zip"},
};

constexpr FileTypeRow kMediaTypeByExtension[] = {
    {".txt", "text/plain"},
    {".html", "text/html"},
    {".htm", "text/html"},
    {".css", "text/css"},
    {".js", "application/javascript"},
    {".json", "application/json"},
    {".xml", "application/xml"},
    {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"},
    {".png", "image/png"},
    {".gif", "image/gif"},
    {".bmp", "image/bmp"},
    {".webp", "image/webp"},
    {".svg", "image/svg+xml"},
    {".ico", "image/x-icon"},
    {".mp3", "audio/mpeg"},
    {".wav", "audio/wav"},
    {".mp4", "video/mp4"},
    {".avi", "video/x-msvideo"},
    {".mov", "video/quicktime"},
    {".pdf", "application/pdf"},
    {".doc", "application/msword"},
    {".docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    {".xls", "application/vnd.ms-excel"},
    {".xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    {".ppt", "application/vnd.ms-powerpoint"},
    {".pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
    {".zip", "application/zip"},
    {".rar", "application/x-rar-compressed"},
    {".7z", "application/x-7z-compressed"},
    {".tar", "application/x-tar"},
    {".gz", "application/gzip"},
};

std::string_view look_up_file_type(std::span<const FileTypeRow> table, std::string_view key,
                                   std::string_view fallback = {}) {
    const auto row = std::ranges::find(table, key, &FileTypeRow::first);
    return row == table.end() ? fallback : row->second;
}

std::string build_dialog_filter(std::string_view accept) {
    std::vector<std::string> tokens;
    split_string_trim(accept, ",", tokens, true);
    std::vector<std::string> extensions;
    for (const std::string& token : tokens) {
        if (token.starts_with('.')) {
            extensions.push_back(token);
        } else {
            split_string(look_up_file_type(kExtensionsByAcceptedType, token), extensions, ";");
        }
    }

    // Delegates see the patterns in this map's order.
    tinystl::unordered_map<std::string, bool> distinct;
    for (const std::string& extension : extensions) distinct[extension] = true;
    std::string patterns;
    for (const auto& entry : distinct) patterns += (patterns.empty() ? "*" : ";*") + entry.first;

    const std::string custom = patterns.empty() ? "" : "Custom Files (" + patterns + ")|" + patterns + "|";
    return custom + "All Files (*.*)|*.*";
}

struct PickedFile {
    std::string path;
    uint64_t size;
    uint64_t last_modified;
};

ObjectPtr<FileScriptBinding> describe_file(const PickedFile& picked) {
    const auto file = make_object<FileScriptBinding>();
    file->full_path = picked.path;
    file->name = path_file_name(normalize_path(picked.path));
    // The extension starts at the first dot, so "a.tar.gz" is of no known type.
    const std::string extension =
        to_lower(file->name.substr(std::min(file->name.find('.'), file->name.size())));
    file->type = look_up_file_type(kMediaTypeByExtension, extension, "application/octet-stream");
    file->size = picked.size;
    file->last_modified = picked.last_modified;
    return file;
}

// The delegate's context. The completion takes it over, and passes it on to the task that it queues.
struct OpenDialog {
    std::function<void(FileList)> on_picked;
    std::vector<PickedFile> picked;

    void deliver() const {
        FileList files;
        for (const PickedFile& file : picked) files.push_back(describe_file(file));
        if (!files.empty()) on_picked(std::move(files));
    }
};

// Any thread.
void complete_file_dialog(const FileRecord* files, int32_t count, void* context) {
    std::shared_ptr<OpenDialog> dialog(static_cast<OpenDialog*>(context));
    for (int32_t i = 0; files && i < count; ++i) {
        dialog->picked.push_back(
            {std::string(view_of(files[i].path)), files[i].size, files[i].last_modified});
    }
    MainThreadQueue::addTask([dialog = std::move(dialog)] { dialog->deliver(); });
}

}  // namespace

void pick_files(std::string_view accept, bool multiple, std::function<void(FileList)> on_picked) {
    IInputDelegate* delegate = GlobalVar::instance().getInputDelegate();
    if (!delegate) return;
    delegate->open_file_dialog(build_dialog_filter(accept).c_str(), multiple,
                               new OpenDialog{.on_picked = std::move(on_picked)}, complete_file_dialog);
}

}  // namespace orvane
