#pragma once
// A tower being simulated, whichever world runs it: the stability rows and the timings drive
// PhysicsWorld and bare Bullet through this one face.

#include <functional>
#include <memory>

#include "pieces/GameTower.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"

class TowerSim {
public:
    virtual ~TowerSim() = default;
    /// One fixed step of 0.02 s.
    virtual void Step() = 0;
    /// Wakes every piece, as a hand resting on the tower would.
    virtual void WakeAll() = 0;
    /// Takes a piece out (blocks bottom first, then the target), waking what it touched.
    virtual void Remove(int piece) = 0;
    virtual int PieceCount() const = 0;
    virtual engine::Vector3 Position(int piece) const = 0;
    virtual engine::Quaternion Rotation(int piece) const = 0;
    virtual bool Present(int piece) const = 0;
    virtual int AwakeCount() const = 0;
};

/// A tower as built (and jittered) in a world of its own; the same def and seed build the same tower.
struct TowerBuild {
    tower::GameTowerDef def;
    int towers = 1;             ///< side by side on one desk, 0.2 m apart
    unsigned jitterSeed = 0;    ///< 0: exactly as the def says
};

using SimFactory = std::function<std::unique_ptr<TowerSim>(const TowerBuild&)>;

/// Builds the game towers of build in world (each jittered by up to 0.1 mm and 2.7 mrad in the
/// horizontal plane when seeded, as hands and settling leave them).
std::vector<tower::GameTower> BuildTowers(engine::World& world, const TowerBuild& build);
