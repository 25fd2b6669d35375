#pragma once
// Where the level menu waits after connecting was given up.

#include "BaseGameState.h"

namespace tower {

class LoadingGameState final : public BaseGameState {
public:
    void InitState() override;

    std::string ToString() const override { return "LoadingGameState"; }
};

}  // namespace tower
