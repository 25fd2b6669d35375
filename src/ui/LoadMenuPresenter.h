#pragma once
// The level selection page: pages of level pictures (the last page may be partly filled), a
// selection mark per slot, the count of selected levels out of the match's ("3/5") and why
// Start is not yet lit. The page follows the level list and the pictures as they arrive,
// whenever that is. The start button reads selectedIndexes in selection order.

#include <memory>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace engine {
class GameObject;
class Material;
class UIText;
}  // namespace engine

namespace tower {

class LoadMenuPresenter final : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::Material>> pages;  ///< one per picture slot
    std::vector<engine::Ref<engine::GameObject>> selectSigns;  ///< one selection mark per slot
    engine::Ref<engine::UIText> selectedCount;
    /// "arrived/total" while level pictures are still downloading, empty once all are here.
    engine::Ref<engine::UIText> downloadStatus;
    /// Why Start is grey ("Pick 2 more to start"), empty once enough levels are chosen.
    engine::Ref<engine::UIText> startReason;
    std::vector<int> selectedIndexes;  ///< in the order they were selected

    void LoadNextLevels();
    void LoadPrevLevels();
    /// `index` is the slot on the page.
    void OnRoundSelected(int index);
    void RefreshSelectionState();
    void LoadLevels();

    int StartLevel() const { return startLevel; }
    int LevelOffset() const { return levelOffset; }

    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void ShowSign(int slot, bool shown) const;
    void ShowSelectedCount();
    /// Loads the page again when the level list or a picture came in since the last look.
    void FollowArrivals();

    int pageSize = 0;
    int startLevel = 0;   ///< level in slot 0
    int levelOffset = 0;  ///< level after the last loaded slot
    int totalLevels = 0;
    int seenPictures = -1;
};

}  // namespace tower
