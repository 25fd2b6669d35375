#include "ToastOverlay.h"

#include "Gui/ScreenGui.h"
#include "Toast.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/render/Camera.h"

namespace TelvarEngine {

void ToastOverlay::Draw(engine::DrawList& list, const engine::Camera& camera) {
    // Pictures taken into textures (level photos) never carry the toast.
    if (camera.targetTexture) return;
    Toast* toast = GetComponent<Toast>();
    if (!toast || !toast->IsVisible()) return;
    toast->OnGUI(ScreenGui(list, camera));
}

}  // namespace TelvarEngine
