#pragma once
// The renderer's GLSL programs: lit meshes (one directional light with a shadow map, a few point
// lights), shadow-map depth, and streamed batches (text, lines, particles, UI).

#include <string>

namespace engine::shaders {

/// Point lights one camera lights its meshes with; beyond that, the first ones found are kept.
inline constexpr int MaxPointLights = 4;

extern const char* const LitVertex;
/// Built at run time so its arrays hold MaxPointLights lights.
std::string LitFragment();
extern const char* const DepthVertex;
extern const char* const DepthFragment;
extern const char* const StreamVertex;
extern const char* const StreamFragment;

}  // namespace engine::shaders
