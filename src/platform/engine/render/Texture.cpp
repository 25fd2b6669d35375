/*
 * Both the constructor and SetPicture swap an empty picture for the placeholder, and SetPicture
 * then raises the version that marks GPU copies as stale.
 */
#include "Texture.h"

#include "../picture/PictureCodec.h"

namespace engine {

Texture::Texture(Picture p) : picture(p.Empty() ? Picture::Placeholder() : std::move(p)) {}

std::shared_ptr<Texture> Texture::FromPicture(Picture picture) { return std::make_shared<Texture>(std::move(picture)); }

std::shared_ptr<Texture> Texture::Load(const std::filesystem::path& file) {
    return FromPicture(LoadPictureOrPlaceholder(file));
}

void Texture::SetPicture(Picture value) {
    picture = value.Empty() ? Picture::Placeholder() : std::move(value);
    ++version;
}

}  // namespace engine
