#pragma once
// What both kinds of hand share: trigger volumes that collect candidates of type T, a grip whose
// travel grabs when it rises past grabBegin and lets go when it falls past grabEnd, and volumes that
// switch off while something is held. A hand's header declares its GripHand extern and its source
// instantiates it, so that the candidate type need not be complete where the hand is used.

#include <vector>

#include "TriggerCandidates.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/physics/Collider.h"

namespace tower {

template <class T>
class GripHand : public engine::Component {
public:
    float grabBegin = 0.55f;  ///< grip travel 0..1
    float grabEnd = 0.35f;    ///< grip travel 0..1
    std::vector<engine::Collider*> m_grabVolumes;
    /// Where candidates are measured from; the hand itself when left empty.
    engine::Transform* m_gripTransform = nullptr;

    /// Trigger overlaps per candidate, in enumeration order.
    const std::vector<typename TriggerCandidates<T>::Entry>& Candidates() const { return candidates.Entries(); }
    bool VolumeEnabled() const { return volumeEnabled; }
    float PrevFlex() const { return prevFlex; }

    virtual void GrabBegin() = 0;
    virtual void GrabEnd() = 0;

    virtual void GrabVolumeEnable(bool enabled);

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void OnDestroy() override;

protected:
    /// The candidate `other` belongs to, or null when it is none.
    virtual T* CandidateOf(const engine::Collider* other) const = 0;
    virtual void CandidateEntered(T&) {}
    /// `wasCounted` is false when the candidate was not in the list (its volumes had been switched off).
    virtual void CandidateLeft(T&, bool /*wasCounted*/) {}
    virtual bool Holding() const = 0;

    /// Feeds this step's grip travel; a crossing of grabBegin upwards grabs, of grabEnd downwards lets go.
    void FeedGrip(float travel);
    engine::Vector3 GripPosition() const;

    TriggerCandidates<T> candidates;

private:
    bool volumeEnabled = true;
    float prevFlex = 0.0f;
};

template <class T>
void GripHand<T>::GrabVolumeEnable(bool enabled) {
    if (enabled == volumeEnabled) return;
    volumeEnabled = enabled;
    candidates.EnableVolumes(m_grabVolumes, enabled);
}

template <class T>
void GripHand<T>::OnTriggerEnter(engine::Collider* other) {
    if (T* candidate = CandidateOf(other)) {
        candidates.Enter(candidate);
        CandidateEntered(*candidate);
    }
}

template <class T>
void GripHand<T>::OnTriggerExit(engine::Collider* other) {
    if (T* candidate = CandidateOf(other)) CandidateLeft(*candidate, candidates.Exit(candidate));
}

template <class T>
void GripHand<T>::OnDestroy() {
    if (Holding()) GrabEnd();
}

template <class T>
void GripHand<T>::FeedGrip(float travel) {
    const float previous = prevFlex;
    prevFlex = travel;
    if (prevFlex >= grabBegin && previous < grabBegin) {
        GrabBegin();
    } else if (prevFlex <= grabEnd && previous > grabEnd) {
        GrabEnd();
    }
}

template <class T>
engine::Vector3 GripHand<T>::GripPosition() const {
    return m_gripTransform ? m_gripTransform->Position() : GetTransform()->Position();
}

}  // namespace tower
