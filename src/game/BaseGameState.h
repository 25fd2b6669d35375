#pragma once
// A state of the game: entered with InitState, run every frame with ExecuteState, left with
// FinishState. Created anew on every change; the model attaches itself before InitState.

#include <string>

namespace engine {
class World;
}

namespace tower {

class GameModel;

class BaseGameState {
public:
    virtual ~BaseGameState() = default;
    virtual void InitState();
    virtual void ExecuteState() {}
    virtual void FinishState() {}
    virtual std::string ToString() const = 0;

    void Attach(GameModel& owner) { model = &owner; }

protected:
    GameModel& Model() const { return *model; }
    engine::World& World() const;

private:
    GameModel* model = nullptr;
};

}  // namespace tower
