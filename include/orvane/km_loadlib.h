/* What the engine and an extension library share: the library's record, the values that cross between the
 * two, and, for C++17, routines that build and read those values. docs/extensions.md shows it in use.
 *
 * Texts are NUL-terminated UTF-8. Neither side frees what the other allocated. The engine calls a library on
 * the host's thread only. */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "api.h"

#define OV_LIB_VERSION "0.1.3"

#ifdef __cplusplus
extern "C" {
#endif

struct JSContext;
struct OvLibInfo;

typedef enum OvLibValueType {
    LIB_TYPE_NONE = 0,
    LIB_TYPE_BOOL = 1,
    LIB_TYPE_UINT8 = 2,
    LIB_TYPE_INT8 = 3,
    LIB_TYPE_INT16 = 4,
    LIB_TYPE_INT32 = 5,
    LIB_TYPE_FLOAT = 6,
    LIB_TYPE_INT64 = 7,
    LIB_TYPE_DOUBLE = 8,
    LIB_TYPE_STRING = 9,        /* un_size leaves out the NUL; p_data is null when the text is empty. */
    LIB_TYPE_ARRAY_BUFFER = 10, /* p_data is null when there are no bytes. */
    LIB_TYPE_CUSTOM = 11,       /* p_data is the library's own pointer, which the value does not own. */
    LIB_TYPE_ARRAY = 12         /* p_data is an OvLibParams. As a last parameter: all remaining arguments. */
} OvLibValueType;

/* All zeroes is a valid LIB_TYPE_NONE. */
typedef struct OvLibValue {
    uint32_t un_type;
    void* p_data;
    uint64_t un_size;
    uint8_t b_owned; /* 1 when a LIB_TYPE_ARRAY frees its list on being cleared. */
} OvLibValue;

typedef struct OvLibParams {
    int32_t n_count;
    OvLibValue* p_values;
} OvLibParams;

/* A function, or a delegate, of which only the name counts. */
typedef struct OvLibFunDesc {
    const char* str_name;
    const int32_t* p_param_types;
    int32_t n_param_count;
    struct OvLibFunDesc* p_next;
} OvLibFunDesc;

/* The engine's two entries. On the host's thread they run script before they return; on any other they copy
 * their arguments and leave the call to the next tick. `args` may be null and stays the caller's.
 *
 * A delegate's result lasts until the next delegate call on that module object, or until it is unloaded. It
 * is null on another thread, and when the module object is gone. */
typedef OvLibValue* (*OvLibDelegateCallBack)(uint32_t magic, OvLibParams* args);
typedef void (*OvLibDispatchEvent)(uint32_t module_id, const char* event_name, OvLibParams* args);

/* Each may be null. */
typedef struct OvLibContextFuns {
    void* reserved;
    /* With the context that loaded the library, and with every context that is made while it is loaded. */
    void (*pfun_context_created_)(struct JSContext* context);
    /* The module object of this context is being unloaded. */
    void (*pfun_context_reset_)(struct JSContext* context);
    /* Once per tick for each module object. */
    void (*pfun_frame_)(const struct OvLibInfo* info);
} OvLibContextFuns;

/* Stays alive and unchanged while the library is registered or loaded. Only un_lib_size, pfun_hd_version_ and
 * pfun_name_ are required. */
typedef struct OvLibInfo {
    uint32_t un_lib_size; /* sizeof(OvLibInfo) */
    uint32_t reserved_after_size;
    int32_t n_fun_count;
    int32_t n_delegate_count;
    OvLibFunDesc* p_fun_list;
    OvLibFunDesc* p_delegate_list;
    void* reserved_after_lists;
    /* `args` lasts for the call. The result stays the library's and is read at once; null is no value. */
    OvLibValue* (*pfun_call_)(const char* function_name, OvLibParams* args);
    /* Script assigned a function to a delegate; `call` with `magic` runs it. */
    void (*pfun_set_delegate_)(const char* delegate_name, OvLibDelegateCallBack call, uint32_t magic);
    /* A module object was made; `dispatch` with `module_id` raises its events. */
    void (*pfun_set_event_dispatch_)(OvLibDispatchEvent dispatch, uint32_t module_id);
    /* The dynamic library is about to be freed: its threads must end here. */
    void (*pfun_unload_)(void);
    const char* (*pfun_hd_version_)(void); /* Returns OV_LIB_VERSION. */
    const char* (*pfun_tp_version_)(void);
    const char* (*pfun_version_)(void);
    const char* (*pfun_cp_time_)(void);
    const char* (*pfun_name_)(void);
    OvLibContextFuns* p_context_funs;
    /* Once for each time that a custom pointer, even a null one, reached script. */
    void (*pfun_release_custom_)(void* custom);
    void* reserved_at_end;
} OvLibInfo;

/* For a host with a library compiled in: pages get it with loadlib(name), so the name must have no '.'. May
 * be called before OvInitPlugin, and outlasts OvShutdownPlugin. False for a name that is taken or a record
 * that is refused. */
OV_API bool orvane_register_static_lib(const char* name, OvLibInfo* info);

#ifdef __cplusplus
}

#include <cstdlib>
#include <cstring>
#include <type_traits>

static_assert(sizeof(OvLibValue) == 32 && offsetof(OvLibValue, p_data) == 8 &&
              offsetof(OvLibValue, un_size) == 16 && offsetof(OvLibValue, b_owned) == 24);
static_assert(sizeof(OvLibParams) == 16 && offsetof(OvLibParams, p_values) == 8);
static_assert(sizeof(OvLibFunDesc) == 32 && offsetof(OvLibFunDesc, p_param_types) == 8 &&
              offsetof(OvLibFunDesc, n_param_count) == 16 && offsetof(OvLibFunDesc, p_next) == 24);
static_assert(sizeof(OvLibContextFuns) == 32 && offsetof(OvLibContextFuns, pfun_context_created_) == 8 &&
              offsetof(OvLibContextFuns, pfun_context_reset_) == 16 &&
              offsetof(OvLibContextFuns, pfun_frame_) == 24);
static_assert(sizeof(OvLibInfo) == 136 && offsetof(OvLibInfo, n_fun_count) == 8 &&
              offsetof(OvLibInfo, n_delegate_count) == 12 && offsetof(OvLibInfo, p_fun_list) == 16 &&
              offsetof(OvLibInfo, p_delegate_list) == 24 && offsetof(OvLibInfo, pfun_call_) == 40 &&
              offsetof(OvLibInfo, pfun_set_delegate_) == 48 &&
              offsetof(OvLibInfo, pfun_set_event_dispatch_) == 56 &&
              offsetof(OvLibInfo, pfun_unload_) == 64 && offsetof(OvLibInfo, pfun_hd_version_) == 72 &&
              offsetof(OvLibInfo, pfun_tp_version_) == 80 && offsetof(OvLibInfo, pfun_version_) == 88 &&
              offsetof(OvLibInfo, pfun_cp_time_) == 96 && offsetof(OvLibInfo, pfun_name_) == 104 &&
              offsetof(OvLibInfo, p_context_funs) == 112 && offsetof(OvLibInfo, pfun_release_custom_) == 120);

// Define both before including this header to have the routines use another heap.
#ifndef OV_LIB_MALLOC
#define OV_LIB_MALLOC(size) std::malloc(size)
#define OV_LIB_FREE(block) std::free(block)
#endif

// The routines are static, so that a library linked into the host never gets those of another heap.

static inline void LibParamsFree(OvLibParams* list);
static inline OvLibParams* LibParamsClone(const OvLibParams* source);

// Frees what the value owns and makes it LIB_TYPE_NONE.
static inline void LibValueClear(OvLibValue& value) {
    if (value.un_type == LIB_TYPE_ARRAY) {
        if (value.b_owned) LibParamsFree(static_cast<OvLibParams*>(value.p_data));
    } else if (value.p_data && value.un_size > 0) {
        OV_LIB_FREE(value.p_data);
    }
    value = {};
}

namespace km_loadlib {

// What precedes the values of a counted block: padding that aligns them, then the 32-bit count.
constexpr size_t kBlockHeader = alignof(OvLibValue);

static inline void* allocate_zeroed(size_t size) {
    void* block = OV_LIB_MALLOC(size);
    if (!block) std::abort();
    return std::memset(block, 0, size);
}

// The old value goes last, since the new one may have been made from it.
static inline void replace(OvLibValue& value, const OvLibValue& made) {
    LibValueClear(value);
    value = made;
}

// Stores a copy of the bytes with a zero behind them.
static inline void store(OvLibValue& value, uint32_t type, const void* bytes, size_t size) {
    if (!bytes) size = 0;
    replace(value, {type, size ? std::memcpy(allocate_zeroed(size + 1), bytes, size) : nullptr, size, 0});
}

// The type code of each numeric type.
template <class T>
constexpr OvLibValueType kTypeOf = std::is_same_v<T, bool>      ? LIB_TYPE_BOOL
                                   : std::is_same_v<T, uint8_t> ? LIB_TYPE_UINT8
                                   : std::is_same_v<T, int8_t>  ? LIB_TYPE_INT8
                                   : std::is_same_v<T, int16_t> ? LIB_TYPE_INT16
                                   : std::is_same_v<T, int32_t> ? LIB_TYPE_INT32
                                   : std::is_same_v<T, float>   ? LIB_TYPE_FLOAT
                                   : std::is_same_v<T, int64_t> ? LIB_TYPE_INT64
                                   : std::is_same_v<T, double>  ? LIB_TYPE_DOUBLE
                                                                : LIB_TYPE_NONE;
template <class T>
using Numeric = std::enable_if_t<kTypeOf<T> != LIB_TYPE_NONE, T>;

// Calls `visit` with a zero of the C type that the code stands for. False when it is not a numeric one.
template <class Visitor>
static bool visit_numeric(uint32_t type, Visitor visit) {
    const auto is = [&](auto zero) { return type == kTypeOf<decltype(zero)> && (visit(zero), true); };
    return is(bool{}) || is(uint8_t{}) || is(int8_t{}) || is(int16_t{}) || is(int32_t{}) || is(float{}) ||
           is(int64_t{}) || is(double{});
}

template <class T>
static T read(const OvLibValue& value) {
    std::conditional_t<std::is_same_v<T, bool>, uint8_t, T> stored{};
    if (value.p_data) std::memcpy(&stored, value.p_data, sizeof stored);
    return static_cast<T>(stored);
}

// An integer keeps the low bits of the whole part; NaN and what exceeds 64 bits give 0.
template <class T>
static T narrow(double number) {
    if constexpr (std::is_same_v<T, bool>) {
        return number > 0;
    } else if constexpr (std::is_integral_v<T>) {
        return number >= -0x1p63 && number < 0x1p63 ? static_cast<T>(static_cast<int64_t>(number)) : T{};
    } else {
        return static_cast<T>(number);
    }
}

}  // namespace km_loadlib

// Each setter frees what the value held before.
template <class T, class = km_loadlib::Numeric<T>>
static void LibValueSet(OvLibValue& value, T number) {
    km_loadlib::store(value, km_loadlib::kTypeOf<T>, &number, sizeof number);
}
static inline void LibValueSet(OvLibValue& value, const char* text) {
    km_loadlib::store(value, LIB_TYPE_STRING, text, text ? std::strlen(text) : 0);
}
static inline void LibValueSet(OvLibValue& value, const void* bytes, size_t size) {
    km_loadlib::store(value, LIB_TYPE_ARRAY_BUFFER, bytes, size);
}

// Converts from any other numeric type; the rest read as 0. Only what is above 0 is true.
template <class T>
static km_loadlib::Numeric<T> LibValueGet(const OvLibValue& value) {
    using namespace km_loadlib;
    if (value.un_type == kTypeOf<T>) return read<T>(value);
    double number = 0;
    visit_numeric(value.un_type,
                  [&](auto zero) { number = static_cast<double>(read<decltype(zero)>(value)); });
    return narrow<T>(number);
}

// A deep copy, except that a custom pointer is shared.
static inline void LibValueCopy(OvLibValue& destination, const OvLibValue& source) {
    if (source.un_type == LIB_TYPE_ARRAY) {
        OvLibParams* list = LibParamsClone(static_cast<const OvLibParams*>(source.p_data));
        km_loadlib::replace(destination, {LIB_TYPE_ARRAY, list, 0, list != nullptr});
    } else if (source.un_type == LIB_TYPE_CUSTOM) {
        km_loadlib::replace(destination, {LIB_TYPE_CUSTOM, source.p_data, 0, 0});
    } else {
        km_loadlib::store(destination, source.un_type, source.p_data, source.un_size);
    }
}

// The destination keeps its type; unless that is numeric or the source's own, nothing happens.
static inline void LibValueConvert(OvLibValue& destination, const OvLibValue& source) {
    if (destination.un_type == source.un_type) return LibValueCopy(destination, source);
    km_loadlib::visit_numeric(destination.un_type, [&](auto zero) {
        LibValueSet(destination, LibValueGet<decltype(zero)>(source));
    });
}

// `count` empty values, with the count in the 4 bytes before them. Null when it is below 1.
static inline OvLibValue* LibValueArrayNew(int32_t count) {
    using namespace km_loadlib;
    if (count < 1) return nullptr;
    const size_t size = kBlockHeader + static_cast<size_t>(count) * sizeof(OvLibValue);
    char* values = static_cast<char*>(allocate_zeroed(size)) + kBlockHeader;
    std::memcpy(values - sizeof count, &count, sizeof count);
    return reinterpret_cast<OvLibValue*>(values);
}

static inline void LibValueArrayFree(OvLibValue* values) {
    if (!values) return;
    char* bytes = reinterpret_cast<char*>(values);
    int32_t count;
    std::memcpy(&count, bytes - sizeof count, sizeof count);
    for (int32_t index = 0; index < count; ++index) LibValueClear(values[index]);
    OV_LIB_FREE(bytes - km_loadlib::kBlockHeader);
}

// The destination must be empty.
static inline void LibParamsCopy(OvLibParams& destination, const OvLibParams& source) {
    destination = {source.n_count, LibValueArrayNew(source.n_count)};
    for (int32_t index = 0; index < source.n_count; ++index) {
        LibValueCopy(destination.p_values[index], source.p_values[index]);
    }
}

// For a list whose values come from LibValueArrayNew.
static inline void LibParamsClear(OvLibParams& list) {
    LibValueArrayFree(list.p_values);
    list = {};
}

// Null for null. The clone is released with LibParamsFree.
static inline OvLibParams* LibParamsClone(const OvLibParams* source) {
    if (!source) return nullptr;
    auto* clone = static_cast<OvLibParams*>(km_loadlib::allocate_zeroed(sizeof(OvLibParams)));
    LibParamsCopy(*clone, *source);
    return clone;
}

static inline void LibParamsFree(OvLibParams* list) {
    if (!list) return;
    LibParamsClear(*list);
    OV_LIB_FREE(list);
}

#endif
