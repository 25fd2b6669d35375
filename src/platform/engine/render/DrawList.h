#pragma once
// Coloured, textured triangles in world space, in drawing order. Lines, particles, 3D text and
// canvases fill one each frame; the renderer draws it blended after the opaque meshes.

#include <memory>
#include <string_view>
#include <vector>

#include "../math/Color.h"
#include "../math/Matrix4x4.h"
#include "../math/Vector2.h"
#include "../math/Vector3.h"
#include "GlyphAtlas.h"
#include "TextLayout.h"
#include "Texture.h"

namespace engine {

struct DrawVertex {
    Vector3 position;
    Vector2 uv;
    Color color;
};

struct DrawBatch {
    std::shared_ptr<const Texture> texture;  ///< null draws plain colour
    std::vector<DrawVertex> vertices;        ///< three per triangle
};

class DrawList {
public:
    /// Text needs an atlas; without one AddText draws nothing.
    explicit DrawList(GlyphAtlas* atlas = nullptr) : atlas(atlas) {}

    void AddTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c,
                     const std::shared_ptr<const Texture>& texture = nullptr);
    /// Corners counter-clockwise from the bottom-left as seen from the front.
    void AddQuad(const Vector3 (&corners)[4], Color color, const std::shared_ptr<const Texture>& texture = nullptr,
                 Vector2 uvMin = {0, 0}, Vector2 uvMax = {1, 1});
    /// Text laid out in the local xy plane of `model` (read from -z), anchored at its origin.
    TextLayoutResult AddText(const Matrix4x4& model, std::string_view text, const TextStyle& style);

    const std::vector<DrawBatch>& Batches() const { return batches; }
    size_t TriangleCount() const;
    void Clear() { batches.clear(); }
    GlyphAtlas* Atlas() const { return atlas; }

private:
    DrawBatch& BatchFor(const std::shared_ptr<const Texture>& texture);

    GlyphAtlas* atlas;
    std::vector<DrawBatch> batches;
};

}  // namespace engine
