/*
 * Replaces the plain looks of the block, bear and wand templates. Each step switches off the
 * root's own renderer and hangs a child named "Look" under it, made of one box or of a table of
 * primitive parts. The bear and the wand also get a synthesized clip for their AudioSource. Shapes
 * are changed in the tables; AddParts turns rows into objects.
 */
#include "TemplateLooks.h"

#include <memory>

#include <string>

#include "SoundBank.h"
#include "pieces/Pieces.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Template.h"
#include "platform/engine/core/World.h"
#include "platform/engine/render/MeshRenderer.h"

namespace tower {

namespace {

// The tables fill this by position, so changing the order of the fields means changing each row.
struct Part {
    const char* name;
    engine::PrimitiveType shape;
    // For the bear, the body (centre -0.004, height 0.032) and the legs (centre -0.016, height
    // 0.008) both end at -0.020, level with the bottom of the 2 cm collider. Moving or resizing
    // them makes the bear seem to float or sink.
    engine::Vector3 position;  ///< metres, local
    // For the wand's stick, a y scale of 0.12 gives a length of 0.24 m; turned 90 degrees about x
    // and centred at z = -0.125, it runs from -0.245 to -0.005, just short of the tip's centre.
    engine::Vector3 scale;     ///< of the 1 m primitive (cylinder and capsule: 2 m tall)
    engine::Vector3 euler;     ///< degrees
    engine::Color color;
};

constexpr engine::Color Fur{0.55f, 0.35f, 0.18f, 1.0f};
constexpr engine::Color Muzzle{0.85f, 0.70f, 0.50f, 1.0f};
constexpr engine::Color Dark{0.08f, 0.05f, 0.03f, 1.0f};

// Fits the target's 2 cm radius: the bear sits on its collider's centre.
constexpr Part Bear[] = {
    {"Body", engine::PrimitiveType::Sphere, {0.0f, -0.004f, 0.0f}, {0.030f, 0.032f, 0.026f}, {}, Fur},
    {"Head", engine::PrimitiveType::Sphere, {0.0f, 0.017f, 0.0f}, {0.022f, 0.020f, 0.020f}, {}, Fur},
    {"EarLeft", engine::PrimitiveType::Sphere, {-0.008f, 0.027f, 0.0f}, {0.008f, 0.008f, 0.005f}, {}, Fur},
    {"EarRight", engine::PrimitiveType::Sphere, {0.008f, 0.027f, 0.0f}, {0.008f, 0.008f, 0.005f}, {}, Fur},
    {"Muzzle", engine::PrimitiveType::Sphere, {0.0f, 0.014f, -0.009f}, {0.009f, 0.007f, 0.006f}, {}, Muzzle},
    {"Nose", engine::PrimitiveType::Sphere, {0.0f, 0.016f, -0.012f}, {0.003f, 0.003f, 0.003f}, {}, Dark},
    {"ArmLeft", engine::PrimitiveType::Capsule, {-0.014f, -0.002f, -0.004f}, {0.007f, 0.006f, 0.007f}, {0, 0, 30}, Fur},
    {"ArmRight", engine::PrimitiveType::Capsule, {0.014f, -0.002f, -0.004f}, {0.007f, 0.006f, 0.007f}, {0, 0, -30}, Fur},
    {"LegLeft", engine::PrimitiveType::Sphere, {-0.008f, -0.016f, -0.006f}, {0.010f, 0.008f, 0.012f}, {}, Fur},
    {"LegRight", engine::PrimitiveType::Sphere, {0.008f, -0.016f, -0.006f}, {0.010f, 0.008f, 0.012f}, {}, Fur},
};

// The wand's tip is its object's origin; the stick runs back towards the hand.
constexpr Part WandParts[] = {
    {"Stick", engine::PrimitiveType::Cylinder, {0.0f, 0.0f, -0.125f}, {0.008f, 0.12f, 0.008f}, {90, 0, 0},
     {0.15f, 0.10f, 0.35f, 1.0f}},
    {"Grip", engine::PrimitiveType::Cylinder, {0.0f, 0.0f, -0.22f}, {0.014f, 0.04f, 0.014f}, {90, 0, 0},
     {0.10f, 0.06f, 0.04f, 1.0f}},
    {"Tip", engine::PrimitiveType::Sphere, {0.0f, 0.0f, 0.0f}, {0.014f, 0.014f, 0.014f}, {}, {0.7f, 0.9f, 1.0f, 1.0f}},
};

// Only the renderer is disabled: the root stays active with its other components, so it still acts
// as before while the "Look" child is what shows.
void HideStandIn(engine::GameObject& root) {
    if (auto* standIn = root.GetComponent<engine::MeshRenderer>()) standIn->SetEnabled(false);
}

// The table's length is deduced from the array, so rows can be added without changing a count.
template <size_t N>
void AddParts(engine::GameObject& root, const Part (&parts)[N], bool glow = false) {
    engine::GameObject* look = root.GetWorld().CreateGameObject("Look", root.GetTransform());
    for (const Part& part : parts) {
        // Parts hang under "Look", not under the root, so their positions are relative to it and
        // the whole look can be moved or hidden as one.
        engine::GameObject* piece = root.GetWorld().CreateGameObject(part.name, look->GetTransform());
        piece->GetTransform()->SetLocalPosition(part.position);
        piece->GetTransform()->SetLocalEulerAngles(part.euler);
        piece->GetTransform()->SetLocalScale(part.scale);
        auto* renderer = piece->AddComponent<engine::MeshRenderer>(part.shape, part.color);
        // Converted to a string because comparing two `const char*` would compare addresses, not
        // text. Only the part named "Tip" glows, so renaming that row would turn the glow off.
        if (glow && std::string(part.name) == "Tip") renderer->GetMaterial()->SetColor("_EmissionColor", part.color);
    }
}

// Fills in a source the template already has; a root without one stays silent, as none is added.
void GiveSound(engine::GameObject& root, const std::shared_ptr<engine::AudioClip>& clip) {
    if (auto* source = root.GetComponent<engine::AudioSource>()) source->clip = clip;
}

}  // namespace

void TemplateLooks::Apply(engine::World& world) {
    // Made once and captured by the steps below, so all bears share one thud and all wands one
    // zap.
    const std::shared_ptr<engine::AudioClip> thud = SoundBank::Thud();
    const std::shared_ptr<engine::AudioClip> zap = SoundBank::Zap();
    world.Templates().Extend(pieces::Block.name, [](engine::GameObject& root) {
        HideStandIn(root);
        engine::GameObject* look = root.GetWorld().CreateGameObject("Look", root.GetTransform());
        // The block's size is set on the child, not on the root, so the root's own scale and
        // whatever else hangs under it are not stretched.
        look->GetTransform()->SetLocalScale(pieces::Block.size);
        look->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Box, pieces::Block.color);
    });
    world.Templates().Extend(pieces::BearToy.name, [thud](engine::GameObject& root) {
        HideStandIn(root);
        AddParts(root, Bear);
        GiveSound(root, thud);
    });
    world.Templates().Extend("Wand", [zap](engine::GameObject& root) {
        HideStandIn(root);
        // The last argument turns on the tip's glow; the bear leaves it off.
        AddParts(root, WandParts, true);
        GiveSound(root, zap);
    });
}

}  // namespace tower
