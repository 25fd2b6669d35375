#pragma once
// Base of the buttons a hand presses by touching them; the subclasses detect the touch and
// raise onButtonDown, and the editor's mouse raises it on a click.

#include "InteractorEvent.h"
#include "platform/engine/core/Component.h"

namespace tower {

class InteractableButton : public engine::Component {
public:
    using ButtonEvent = engine::Event<>;

    ButtonEvent onButtonDown;
};

}  // namespace tower
