/*
 * Mirrors a material onto an image in each late update.
 */
#include "MaterialImage.h"

#include "platform/engine/render/Material.h"
#include "platform/engine/ui/UIImage.h"

namespace tower {

void MaterialImage::LateUpdate() {
    if (!material || !image) return;
    if (image->texture != material->mainTexture) image->texture = material->mainTexture;
    // White leaves the picture untinted; the material's colour shows only while there is no
    // texture.
    image->color = material->mainTexture ? engine::Color::white() : material->GetMainColor();
}

}  // namespace tower
