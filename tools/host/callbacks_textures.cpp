/*
 * Keeps the engine's textures in the current host's resources, under ids the engine chooses.
 * Pixels come with the creation, with a later update, or from a gradient that the host makes out
 * of an external image's name. An update to an unknown id is dropped, and the size of one reads as
 * 0 by 0.
 */
#include "Host.h"

namespace host {
namespace {

Texture* find_texture(uint32_t id) {
    return Host::current().resources.find_texture(id);
}

void create_texture(uint32_t, const char*, uint32_t id, uint32_t width, uint32_t height, uint32_t flags,
                    uint32_t format, const void* pixels, uint32_t size) {
    Texture texture(width, height, format, flags);
    texture.set_pixels({static_cast<const uint8_t*>(pixels), size});
    // Replaces a texture already held under this id, where a plain insert would keep the old one.
    Host::current().resources.textures.insert_or_assign(id, std::move(texture));
}

void update_texture(uint32_t, uint32_t id, uint32_t, const void* pixels, int32_t size) {
    if (Texture* texture = find_texture(id)) {
        texture->set_pixels({static_cast<const uint8_t*>(pixels), static_cast<size_t>(size)});
    }
}

void get_texture_size(uint32_t, uint32_t id, int32_t* size) {
    const Texture* texture = find_texture(id);
    size[0] = texture ? texture->width() : 0;
    size[1] = texture ? texture->height() : 0;
}

bool is_external_image(uint32_t window_id, const char* name, uint32_t id) {
    std::optional<Texture> gradient = Texture::from_gradient(name);
    if (!gradient) return false;
    // Stored before the confirmation, so the texture is in place should the engine ask for it
    // during that call.
    Host::current().resources.textures.insert_or_assign(id, std::move(*gradient));
    OvConfirmExternalImage(window_id, name, nullptr, true);
    return true;
}

}  // namespace

void add_texture_callbacks(OvHostCallbacks& callbacks) {
    callbacks.create_texture = create_texture;
    callbacks.is_external_image = is_external_image;
    callbacks.update_texture = update_texture;
    callbacks.get_texture_size = get_texture_size;
    callbacks.release_texture = [](uint32_t, uint32_t id) { Host::current().resources.textures.erase(id); };
    // These callbacks live with the canvas code, but read their pixels from the same texture
    // table.
    add_data_url_callbacks(callbacks);
}

}  // namespace host
