/*
 * Numbers objects from 1 upwards; the atomic counter keeps ids distinct even when threads
 * construct objects at once.
 */
#include "Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<int> nextInstanceId{1};
}

Object::Object() : instanceId(nextInstanceId.fetch_add(1)) {}

}  // namespace engine
