/*
 * Stores position, rotation and scale relative to the parent and derives world values from them on
 * request, so a change to an ancestor needs no rewrite of its descendants' stored pose. Parent and
 * child links are raw pointers that own nothing; World owns the objects and cuts the links when it
 * destroys a subtree. Setters taking Euler angles convert to a quaternion and go through the
 * rotation setters.
 */
#pragma once
// Pose of a game object and its place in the hierarchy.

#include <string_view>
#include <vector>

#include "../math/Matrix4x4.h"
#include "../math/Quaternion.h"
#include "../math/Vector3.h"
#include "Component.h"

namespace engine {

class Transform final : public Component {
public:
    Vector3 LocalPosition() const { return localPosition; }
    Quaternion LocalRotation() const { return localRotation; }
    Vector3 LocalScale() const { return localScale; }
    // Computed back from the quaternion, so the angles may differ from those that were set while
    // describing the same rotation.
    Vector3 LocalEulerAngles() const { return localRotation.eulerAngles(); }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(const Quaternion& r);
    void SetLocalScale(Vector3 s);
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 EulerAngles() const { return Rotation().eulerAngles(); }
    /// Approximate world scale (exact without rotated non-uniform parents).
    Vector3 LossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(const Quaternion& r);
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    void SetPositionAndRotation(Vector3 p, const Quaternion& r);

    Vector3 Forward() const { return Rotation() * Vector3::forward(); }
    Vector3 Right() const { return Rotation() * Vector3::right(); }
    Vector3 Up() const { return Rotation() * Vector3::up(); }

    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().inverse(); }
    // Applies position, rotation and scale. For an unrotated root at (10,0,0) with scale 2, the
    // point (1,0,0) gives (12,0,0), while TransformVector gives (2,0,0) and TransformDirection
    // gives (1,0,0).
    Vector3 TransformPoint(Vector3 p) const { return LocalToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return WorldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(Vector3 d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(Rotation()) * d; }
    Vector3 TransformVector(Vector3 v) const { return LocalToWorldMatrix().MultiplyVector(v); }

    void Translate(Vector3 delta, bool worldSpace = false);
    void Rotate(Vector3 eulerDegrees, bool worldSpace = false);
    void RotateAround(Vector3 point, Vector3 axis, float angleDeg);
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());

    Transform* Parent() const { return parent; }
    /// Reparents; keeps the world pose when worldPositionStays, else keeps the local pose.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* Root();
    int ChildCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;
    // Refers to the live list, which shrinks when World destroys a child, so do not hold iterators
    // across a destroy.
    const std::vector<Transform*>& Children() const { return children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void DetachChildren();
    bool IsChildOf(const Transform* other) const;
    /// Descendant by slash-separated names of children, e.g. "Head/BothEye/[FrontUI]".
    Transform* Find(std::string_view path) const;

    /// Set whenever this pose or an ancestor's changes; cleared by whoever consumes it.
    bool HasChanged() const { return hasChanged; }
    // There is one flag for all readers: whoever clears it hides the change from the others.
    void SetHasChanged(bool value) { hasChanged = value; }

private:
    // World edits parent and children directly when it unlinks a destroyed subtree.
    friend class World;
    void MarkChanged();

    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale = Vector3::one();
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    // Starts true so that the first reader treats a new transform as changed.
    bool hasChanged = true;
};

}  // namespace engine
