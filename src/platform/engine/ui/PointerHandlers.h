#pragma once
// What a pointer (mouse ray or controller ray) tells the components of the object it points at.
// A component implements the interfaces it cares about; PointerEvents finds them.

#include "../math/Ray.h"
#include "../math/Vector3.h"

namespace engine {

class GameObject;

struct PointerEventData {
    Ray ray;
    Vector3 worldPosition;  ///< where the ray meets the pointed-at object
    float distance = 0.0f;  ///< metres along the ray
    GameObject* pointerEnter = nullptr;  ///< the object hit (deepest in the hierarchy)
    GameObject* pointerPress = nullptr;  ///< the object that took the press, while held
    int pointerId = 0;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& data) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& data) = 0;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

/// Called every frame the press is held, with the ray of that frame.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};

}  // namespace engine
