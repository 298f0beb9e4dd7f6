// Compiler- and platform-specific attributes.
#pragma once

// Marks a symbol that the plug-in library exports.
#if defined(_WIN32)
#define OV_EXPORT __declspec(dllexport)
#else
#define OV_EXPORT __attribute__((visibility("default")))
#endif

// Has the compiler check a printf format against its arguments (positions count from 1).
#if defined(__clang__)
#define OV_PRINTF(format_position, first_argument) \
    __attribute__((format(printf, format_position, first_argument)))
#else
#define OV_PRINTF(format_position, first_argument) \
    __attribute__((format(gnu_printf, format_position, first_argument)))
#endif

// For the few small functions on hot paths that the compiler would otherwise call.
#define OV_ALWAYS_INLINE [[gnu::always_inline]] inline

// The name of the enclosing function, with its template arguments. Clang before 15 has no
// std::source_location with the GNU standard library.
#if defined(__cpp_lib_source_location)
#define OV_FUNCTION_NAME std::source_location::current().function_name()
#else
#define OV_FUNCTION_NAME __PRETTY_FUNCTION__
#endif
