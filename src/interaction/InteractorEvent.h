#pragma once
// The events an interactable raises toward the scene, each with the interactor involved.

#include "platform/engine/core/Event.h"

namespace tower {

class Interactor;

using InteractorEvent = engine::Event<Interactor*>;

}  // namespace tower
