/* The file calls of the script engine's C code, which names files in UTF-8. Where the system's narrow calls
 * read names in another code page they are replaced by calls that take UTF-8; elsewhere they are the plain
 * calls. Included after the C library's headers and before the code that makes the calls. */
#pragma once

#if defined(_WIN32)
#include <direct.h>
#include <dirent.h>
#include <io.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/utime.h>
#include <unistd.h>

#ifdef __cplusplus
extern "C" {
#endif

FILE* ov_fopen(const char* path, const char* mode);
int ov_open(const char* path, int flags, ...);
int ov_stat(const char* path, struct stat* status);
int ov_remove(const char* path);
int ov_unlink(const char* path);
int ov_rmdir(const char* path);
int ov_rename(const char* from, const char* to);
int ov_mkdir(const char* path);
int ov_chdir(const char* path);
/* Null and ERANGE when the UTF-8 text does not fit. */
char* ov_getcwd(char* buffer, int size);
char* ov_fullpath(char* buffer, const char* path, size_t size);
int ov_utime(const char* path, struct _utimbuf* times);

/* A directory's entries, named in UTF-8. */
typedef struct ov_dir ov_dir;
struct ov_dirent {
    char d_name[_MAX_PATH * 3 + 1];
};
ov_dir* ov_opendir(const char* path);
struct ov_dirent* ov_readdir(ov_dir* directory);
int ov_closedir(ov_dir* directory);

#ifdef __cplusplus
}
#endif

#if !defined(__cplusplus)
#define fopen(path, mode) ov_fopen(path, mode)
#define open(...) ov_open(__VA_ARGS__)
#define stat(path, status) ov_stat(path, status)
#define remove(path) ov_remove(path)
#define unlink(path) ov_unlink(path)
#define rmdir(path) ov_rmdir(path)
#define rename(from, to) ov_rename(from, to)
#define mkdir(path) ov_mkdir(path)
#define chdir(path) ov_chdir(path)
#define getcwd(buffer, size) ov_getcwd(buffer, size)
#define _fullpath(buffer, path, size) ov_fullpath(buffer, path, size)
#define _utime(path, times) ov_utime(path, times)
#define DIR ov_dir
#define dirent ov_dirent
#define opendir(path) ov_opendir(path)
#define readdir(directory) ov_readdir(directory)
#define closedir(directory) ov_closedir(directory)
#endif
#endif
