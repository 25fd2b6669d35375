#pragma once
// What the panel presenters share: the panel a presenter belongs to, its removal after a time,
// a sound played where the panel is, and texts of a panel's named elements.

#include <memory>
#include <string>

namespace engine {
class AudioClip;
class Component;
class GameObject;
}  // namespace engine

namespace tower {

/// The presenter's panel: the nearest of its object and its ancestors that carries a canvas
/// (a panel's root is its canvas), else the presenter's own object.
engine::GameObject& PanelOf(const engine::Component& presenter);
/// Schedules the panel's destruction `seconds` of game time from now (0: end of this frame).
void RemovePanelAfter(const engine::Component& presenter, float seconds);
/// One-shot playback at the panel's world position; outlives the panel. Nothing for no clip.
void PlayAtPanel(const engine::Component& presenter, const std::shared_ptr<engine::AudioClip>& clip);

/// Sets the text of a panel's child element by path; false when the panel has no such text.
bool SetPanelText(engine::GameObject& panel, const std::string& child, const std::string& text);
/// The text of a panel's child element, "" when absent.
std::string PanelText(const engine::GameObject& panel, const std::string& child);

}  // namespace tower
