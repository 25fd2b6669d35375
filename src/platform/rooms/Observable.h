#pragma once
// A component whose state a NetworkView syncs from the owner's copy to the others.

#include "Value.h"

namespace rooms {

class Observable {
public:
    enum class Send { Nothing, Unreliable, Reliable };

    virtual ~Observable() = default;
    /// Owner's copy, at the send rate: fills `state` and says how to send it (Nothing at rest).
    virtual Send WriteState(Value& state) = 0;
    /// Other copies: the owner's latest state, received at `receiveTime` (seconds, unscaled);
    /// `snap` when it is the initial state of a late joiner or a final one.
    virtual void ReadState(const Value& state, double receiveTime, bool snap) = 0;
    /// This copy became the owner's, or stopped being it.
    virtual void OnOwnershipChanged(bool /*isMine*/) {}
};

}  // namespace rooms
