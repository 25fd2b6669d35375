/*
 * Raises the menu key event on behalf of derived input handlers.
 */
#include "InputHandler.h"

namespace tower {

void InputHandler::RaiseMenuKeyDown() const {
    onMenuKeyDown.Invoke();
}

}  // namespace tower
