/*
 * Lets C code use UTF-8 paths with the C runtime's wide-character file calls. Paths going in are
 * converted for the length of one call, and names coming out are converted back into storage that
 * the caller or the directory handle owns. Reading a directory goes from ov_opendir through
 * repeated ov_readdir to one ov_closedir.
 */
#include "platform/c_files.h"

#include <errno.h>
#include <fcntl.h>
#include <wchar.h>

#include <cstdarg>
#include <cstring>
#include <string>

#include "platform/windows/wide.h"

namespace {

// The result is used as a temporary, which lives until the end of the full expression: its c_str()
// is good for the call it is passed to, and must not be kept.
std::wstring wide(const char* path) {
    return orvane::windows::to_wide(path);
}

// Copies the UTF-8 form of a name into the caller's buffer; null and ERANGE when it does not fit.
char* copy_out(const std::wstring& name, char* buffer, size_t size) {
    const std::string text = orvane::windows::from_wide(name);
    // The terminator needs a byte too, so a name of 3 bytes wants a size of 4, and a size of 0
    // fails for every name. The buffer is left as it was on failure.
    if (!buffer || text.size() >= size) {
        errno = ERANGE;
        return nullptr;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return buffer;
}

}  // namespace

// The entry lives inside the handle, so each ov_readdir writes over the one before, and
// ov_closedir ends its life.
struct ov_dir {
    _WDIR* system;
    ov_dirent entry;
};

extern "C" {

FILE* ov_fopen(const char* path, const char* mode) {
    return _wfopen(wide(path).c_str(), wide(mode).c_str());
}

int ov_open(const char* path, int flags, ...) {
    int mode = 0;
    // The third argument is read only with _O_CREAT: taking one that the caller did not pass is
    // undefined.
    if (flags & _O_CREAT) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, int);
        va_end(arguments);
    }
    return _wopen(wide(path).c_str(), flags, mode);
}

int ov_stat(const char* path, struct stat* status) {
    return wstat(wide(path).c_str(), status);
}

int ov_remove(const char* path) {
    return _wremove(wide(path).c_str());
}

int ov_unlink(const char* path) {
    return _wunlink(wide(path).c_str());
}

int ov_rmdir(const char* path) {
    return _wrmdir(wide(path).c_str());
}

int ov_rename(const char* from, const char* to) {
    return _wrename(wide(from).c_str(), wide(to).c_str());
}

int ov_mkdir(const char* path) {
    return _wmkdir(wide(path).c_str());
}

int ov_chdir(const char* path) {
    return _wchdir(wide(path).c_str());
}

char* ov_getcwd(char* buffer, int size) {
    // Given no buffer, the runtime allocates one, which is freed here once copied. The caller's
    // size counts UTF-8 bytes, so it can only be checked after the conversion.
    wchar_t* name = _wgetcwd(nullptr, 0);
    if (!name) return nullptr;
    const std::wstring copy = name;
    free(name);
    // A negative size would become a huge size_t; as 0 it ends in ERANGE.
    return copy_out(copy, buffer, size > 0 ? static_cast<size_t>(size) : 0);
}

char* ov_fullpath(char* buffer, const char* path, size_t size) {
    wchar_t* name = _wfullpath(nullptr, wide(path).c_str(), 0);
    if (!name) return nullptr;
    const std::wstring copy = name;
    free(name);
    return copy_out(copy, buffer, size);
}

int ov_utime(const char* path, struct _utimbuf* times) {
    return _wutime(wide(path).c_str(), times);
}

ov_dir* ov_opendir(const char* path) {
    _WDIR* system = _wopendir(wide(path).c_str());
    if (!system) return nullptr;
    return new ov_dir{system, {}};
}

// Null stands for the end of the directory and for a failed read alike.
ov_dirent* ov_readdir(ov_dir* directory) {
    const _wdirent* entry = _wreaddir(directory->system);
    if (!entry) return nullptr;
    // A name of the system's longest length fits whole.
    copy_out(entry->d_name, directory->entry.d_name, sizeof directory->entry.d_name);
    return &directory->entry;
}

int ov_closedir(ov_dir* directory) {
    const int result = _wclosedir(directory->system);
    delete directory;
    return result;
}

}  // extern "C"
