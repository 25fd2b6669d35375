#pragma once
// The round list of the coming match, and the building of a round's tower on the network.

#include <string>
#include <vector>

#include "services/records/GameRound.h"
#include "platform/engine/core/Component.h"

namespace tower {

class LevelMgr final : public engine::Component {
public:
    int count = 5;
    std::vector<GameRound> roundLevels;

    static LevelMgr* Instance(const engine::World& world);

    int GetRoundLevelCount() const { return static_cast<int>(roundLevels.size()); }
    void LoadLevel(int index);
    /// Creates the pieces of one layout on the network; false when the layout was refused.
    bool DoLoadLevel(const std::string& info, int index = -1);
    void DestoryLevelItems(bool isLocal);
    void DestroyLocalLevelItems() { DestoryLevelItems(true); }

    void Awake() override;
    void Start() override;
};

}  // namespace tower
