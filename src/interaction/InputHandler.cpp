#include "InputHandler.h"

namespace tower {

void InputHandler::RaiseMenuKeyDown() const {
    // A handler may subscribe more; only those present now run.
    const size_t count = onMenuKeyDown.size();
    for (size_t i = 0; i < count; ++i) {
        if (onMenuKeyDown[i]) onMenuKeyDown[i]();
    }
}

}  // namespace tower
