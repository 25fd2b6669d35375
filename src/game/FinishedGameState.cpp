#include "FinishedGameState.h"

#include "GameModel.h"
#include "GameText.h"
#include "PlayerProperties.h"
#include "ui/GameView.h"
#include "ui/MenuBar.h"

namespace tower {

void FinishedGameState::InitState() {
    BaseGameState::InitState();
    const rooms::Player* winner = Model().FinalWinningPlayer();
    std::string message;
    if (const rooms::Value* name = winner ? winner->CustomProperties().Get(PlayerProperty::Name) : nullptr; name && name->IsString()) {
        message = name->AsString();
    } else {
        message = GetValueOf(World(), "Robot");
    }
    if (GameView* view = GameView::Instance(World())) view->ShowWinnerPopupPanel(message, 5.0f);
    if (MenuBar* bar = MenuBar::Instance(World())) bar->ShowRoundEndPanel();
}

}  // namespace tower
