#pragma once
// The main menu: the local menu rig and its panels.

#include "BaseGameState.h"

namespace tower {

class MainMenuGameState final : public BaseGameState {
public:
    void InitState() override;

    std::string ToString() const override { return "MainMenuGameState"; }
};

}  // namespace tower
