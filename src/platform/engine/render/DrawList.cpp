/*
 * Collects triangles into batches that each use one texture, keeping the order in which they were
 * added. Quads and text are reduced to triangles, and all of them pass through BatchFor(), which
 * decides whether the last batch can grow or a new one starts.
 */
#include "DrawList.h"

namespace engine {

DrawBatch& DrawList::BatchFor(const std::shared_ptr<const Texture>& texture) {
    // Only the last batch is compared, because joining an earlier one would change the blending
    // order. Textures A, B, A therefore give three batches.
    if (batches.empty() || batches.back().texture != texture) batches.push_back(DrawBatch{texture, {}});
    return batches.back();
}

void DrawList::AddTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c,
                           const std::shared_ptr<const Texture>& texture) {
    DrawBatch& batch = BatchFor(texture);
    batch.vertices.insert(batch.vertices.end(), {a, b, c});
}

void DrawList::AddQuad(const Vector3 (&corners)[4], Color color, const std::shared_ptr<const Texture>& texture,
                       Vector2 uvMin, Vector2 uvMax) {
    const DrawVertex v0{corners[0], {uvMin.x, uvMin.y}, color};
    const DrawVertex v1{corners[1], {uvMax.x, uvMin.y}, color};
    const DrawVertex v2{corners[2], {uvMax.x, uvMax.y}, color};
    const DrawVertex v3{corners[3], {uvMin.x, uvMax.y}, color};
    DrawBatch& batch = BatchFor(texture);
    // Two triangles sharing the diagonal from v0 to v2, both wound the same way as the corners.
    batch.vertices.insert(batch.vertices.end(), {v0, v1, v2, v0, v2, v3});
}

TextLayoutResult DrawList::AddText(const Matrix4x4& model, std::string_view text, const TextStyle& style) {
    if (!atlas || text.empty()) return {};
    TextLayoutResult layout = LayoutText(*atlas, text, style);
    // Fetched after the layout, because GetTexture() uploads the glyphs added to the atlas up to
    // that moment.
    const std::shared_ptr<const Texture> texture = atlas->GetTexture();
    for (const PlacedGlyph& g : layout.glyphs) {
        const Vector3 corners[4] = {model.MultiplyPoint3x4({g.min.x, g.min.y, 0}),
                                    model.MultiplyPoint3x4({g.max.x, g.min.y, 0}),
                                    model.MultiplyPoint3x4({g.max.x, g.max.y, 0}),
                                    model.MultiplyPoint3x4({g.min.x, g.max.y, 0})};
        AddQuad(corners, style.color, texture, g.uvMin, g.uvMax);
    }
    return layout;
}

size_t DrawList::TriangleCount() const {
    size_t n = 0;
    for (const DrawBatch& b : batches) n += b.vertices.size() / 3;
    return n;
}

}  // namespace engine
