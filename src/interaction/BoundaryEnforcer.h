#pragma once
// The headset's play area as the game sees it: the boundary points (tracking space, metres),
// the rotation back to the forward direction tracking started with, and whether recentering
// is allowed. Whoever knows the boundary (a device, the desktop simulator, a test) sets it.

#include <functional>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"

namespace tower {

class BoundaryEnforcer : public engine::Component {
public:
    /// Empty when no boundary is configured.
    std::vector<engine::Vector3> boundaryPoints;
    engine::Quaternion orientToOriginalForward;
    bool allowRecenter = false;
    engine::Event<> TrackingChanged;

    bool HasConfiguredBoundary() const { return !boundaryPoints.empty(); }
    /// Tracking was reset or the boundary changed.
    void NotifyTrackingChanged() const { TrackingChanged.Invoke(); }
};

}  // namespace tower
