/*
 * Translates between layer names and their positions in a fixed table, and builds bit masks from
 * names. A layer's number is its index, so moving an entry changes the number and the mask bit of
 * that layer.
 */
#include "Layers.h"

#include <array>

namespace engine {

namespace {
// Fixed for the whole game; level layouts and the room protocol compare layers by name.
constexpr std::array<std::string_view, LayerCount> layerNames = {
    "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "",
    "Button", "Distructable", "Target", "Ground", "Desk", "Hand", "Player", "Grabbable",
    "Interactable", "Wand", "Trigger", "", "", "", "", "",
    "", "", "", "", "", "", "", ""};
}  // namespace

int NameToLayer(std::string_view name) {
    // Unnamed slots hold empty text, so without this test an empty name would match slot 3.
    if (name.empty()) return -1;
    for (size_t i = 0; i < layerNames.size(); ++i) {
        if (layerNames[i] == name) return static_cast<int>(i);
    }
    return -1;
}

std::string LayerToName(int layer) {
    if (layer < 0 || layer >= LayerCount) return {};
    return std::string(layerNames[static_cast<size_t>(layer)]);
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    // An unknown name gives -1, which OfLayer turns into no bits, so it is silently left out.
    // "Water" (4) and "UI" (5) give 16 | 32 = 48.
    for (const auto name : names) mask = mask | OfLayer(NameToLayer(name));
    return mask;
}

}  // namespace engine
