#include "core/script/byte_buffers.h"

#include <memory>

#include "core/script/value.h"
#include "miniz.h"

namespace orvane::script {
namespace {

constexpr mz_ulong kMaxUnzippedSize = 1 << 20;

using ZlibTransform = int (*)(unsigned char*, mz_ulong*, const unsigned char*, mz_ulong);

// An ArrayBuffer, or null when the transform fails or its output exceeds the capacity.
JSValue zlib_transform(JSContext* ctx, ZlibTransform transform, std::string_view input, mz_ulong capacity) {
    const auto output = std::make_unique_for_overwrite<unsigned char[]>(capacity);
    mz_ulong size = capacity;
    const int status = transform(output.get(), &size, reinterpret_cast<const unsigned char*>(input.data()),
                                 static_cast<mz_ulong>(input.size()));
    return status == MZ_OK ? new_array_buffer_copy(ctx, output.get(), size) : JS_NULL;
}

}  // namespace

std::optional<std::string_view> get_buffer_bytes(JSContext* ctx, JSValueConst value) {
    const std::span<uint8_t> bytes = get_buffer_data(ctx, value);
    if (!bytes.data()) return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

JSValue zip_to_buffer(JSContext* ctx, std::string_view bytes) {
    return zlib_transform(ctx, mz_compress, bytes, mz_compressBound(static_cast<mz_ulong>(bytes.size())));
}

JSValue unzip_to_buffer(JSContext* ctx, std::string_view bytes) {
    return zlib_transform(ctx, mz_uncompress, bytes, kMaxUnzippedSize);
}

}  // namespace orvane::script
