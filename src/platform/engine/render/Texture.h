#pragma once
// A picture the renderer can sample. The GPU copy is made (and remade after SetPicture) by the
// renderer when first drawn. UV (0, 0) is the picture's bottom-left corner.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "../picture/Picture.h"

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

class Texture {
public:
    explicit Texture(Picture picture);

    static std::shared_ptr<Texture> FromPicture(Picture picture);
    /// The picture file, or the magenta placeholder (with the path logged) when it cannot be read.
    static std::shared_ptr<Texture> Load(const std::filesystem::path& file);

    const Picture& GetPicture() const { return picture; }
    void SetPicture(Picture value);
    int Width() const { return picture.width; }
    int Height() const { return picture.height; }
    /// Changes with every SetPicture, so GPU copies know they are stale.
    std::uint64_t Version() const { return version; }

    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Clamp;

private:
    Picture picture;
    std::uint64_t version = 1;
};

}  // namespace engine
