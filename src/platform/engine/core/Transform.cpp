/*
 * Stores position, rotation and scale relative to the parent and works out world values by walking
 * up the parent chain on each request. World setters convert into the parent's space and store the
 * local result, so moving a parent carries its children along. Parent and child links are changed
 * together in SetParent, which also keeps out cycles; the recursive walks here depend on that.
 */
#include "Transform.h"

#include <algorithm>

#include "GameObject.h"

namespace engine {

// World values of the whole subtree depend on this transform, so each descendant is flagged as
// well.
void Transform::MarkChanged() {
    hasChanged = true;
    for (Transform* child : children) child->MarkChanged();
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition = p;
    MarkChanged();
}

void Transform::SetLocalRotation(const Quaternion& r) {
    // Normalizing stops rounding errors from building up when rotations are multiplied again and
    // again.
    localRotation = r.normalized();
    MarkChanged();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale = s;
    MarkChanged();
}

Vector3 Transform::Position() const {
    return parent ? parent->TransformPoint(localPosition) : localPosition;
}

Quaternion Transform::Rotation() const {
    return parent ? parent->Rotation() * localRotation : localRotation;
}

Vector3 Transform::LossyScale() const {
    // Multiplies axis by axis, so a rotated child under an unevenly scaled parent gets an
    // approximation; LocalToWorldMatrix holds the exact result.
    return parent ? Vector3::Scale(parent->LossyScale(), localScale) : localScale;
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& r) {
    // World rotation is parent * local, so local is the parent's inverse times the wanted
    // rotation, in that order.
    SetLocalRotation(parent ? Quaternion::Inverse(parent->Rotation()) * r : r);
}

void Transform::SetPositionAndRotation(Vector3 p, const Quaternion& r) {
    SetPosition(p);
    SetRotation(r);
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition, localRotation, localScale);
    // The local matrix is on the right because it is applied to a point first, then the parent's.
    return parent ? parent->LocalToWorldMatrix() * local : local;
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
    SetPosition(Position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vector3 eulerDegrees, bool worldSpace) {
    const Quaternion r = Quaternion::Euler(eulerDegrees);
    if (worldSpace) {
        // Multiplying on the left turns about the world axes; on the right, as below, about the
        // object's own.
        SetRotation(r * Rotation());
    } else {
        SetLocalRotation(localRotation * r);
    }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angleDeg) {
    const Quaternion q = Quaternion::AngleAxis(angleDeg, axis);
    // Turns the offset from the pivot, then adds the pivot back. Half a turn about the y axis
    // through (1,0,0) takes (3,0,0) to (-1,0,0). The rotation below makes the object itself turn
    // by the same angle.
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    const Vector3 forward = worldPosition - Position();
    // With the target at the object's own position there is no direction to face, so the rotation
    // is kept.
    if (forward.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(forward, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent || newParent == this) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // World values and activity must be read before the links change, since all of them come from
    // the parent chain.
    const Vector3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    const Vector3 worldScale = LossyScale();
    const bool wasActive = GetGameObject()->ActiveInHierarchy();

    if (parent) std::erase(parent->children, this);
    parent = newParent;
    if (parent) parent->children.push_back(this);

    if (worldPositionStays) {
        // Written straight to the fields, so that the subtree is marked once at the end and not
        // for each value. When worldPositionStays is false the local values stay and the object
        // moves with its new parent.
        localPosition = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
        localRotation = parent ? (Quaternion::Inverse(parent->Rotation()) * worldRotation).normalized() : worldRotation;
        if (parent) {
            const Vector3 ps = parent->LossyScale();
            // Divides out the parent's scale: world 6 under a parent of 2 gives local 3. A parent
            // axis of 0 cannot be undone, so the local scale becomes 0 there.
            localScale = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                          ps.z != 0 ? worldScale.z / ps.z : 0};
        } else {
            localScale = worldScale;
        }
    }
    MarkChanged();
    // Comes last because it may run OnEnable or OnDisable hooks, which should see the finished
    // links and pose.
    GetGameObject()->HierarchyActivityChanged(wasActive);
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent) t = t->parent;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    // A root has no sibling list here and reports 0.
    if (!parent) return 0;
    const auto it = std::find(parent->children.begin(), parent->children.end(), this);
    return static_cast<int>(it - parent->children.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent) return;
    auto& siblings = parent->children;
    std::erase(siblings, this);
    // Clamped after the removal, when the list is one shorter. Moving A to 2 in A, B, C leaves B,
    // C, and inserting at 2 gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // The count is one past the last valid place and is clamped down by SetSiblingIndex.
    if (parent) SetSiblingIndex(parent->ChildCount());
}

void Transform::DetachChildren() {
    // SetParent erases from children, so looping over the live list would invalidate the
    // iterators.
    const auto copy = children;
    for (Transform* child : copy) child->SetParent(nullptr);
}

bool Transform::IsChildOf(const Transform* other) const {
    // Starts at this transform, so a transform counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent) {
        if (t == other) return true;
    }
    return false;
}

// Takes one name per level, separated by slashes, and follows the first child that matches,
// without going back to try a later one of the same name. An empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Skips empty parts, so "/arm//hand/" finds the same as "arm/hand".
        if (name.empty()) continue;
        const Transform* next = nullptr;
        for (const Transform* child : current->children) {
            if (child->Name() == name) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

}  // namespace engine
