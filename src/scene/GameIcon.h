#pragma once
// The window icon: a small tower of crossed blocks with the bear on top.

#include "platform/engine/picture/Picture.h"

namespace tower {

engine::Picture GameIcon();

}  // namespace tower
