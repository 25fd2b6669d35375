#pragma once
// A coloured (optionally textured) rectangle; a filled image shows only fillAmount of itself,
// sweeping horizontally, vertically or round its centre.

#include <memory>

#include "../render/Texture.h"
#include "UIElement.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class UIImage : public UIElement {
public:
    std::shared_ptr<const Texture> texture;  ///< null: plain colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Horizontal: 0 from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the top.
    /// Radial: 0 from the bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;

    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float value);

    void DrawElement(DrawList& list) override;

private:
    void DrawRadial(DrawList& list, const Matrix4x4& m, Vector2 lo, Vector2 hi);
    float fillAmount = 1.0f;
};

}  // namespace engine
