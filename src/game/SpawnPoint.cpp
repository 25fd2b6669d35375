/*
 * Paints a seat marker from room callbacks. It listens while enabled, takes its player's colour
 * when a property change names its seat, and goes back to the free colour when a player holding
 * that seat leaves. The seat id doubles as the colour index, with -1 for a free seat.
 */
#include "SpawnPoint.h"

#include "PlayerFactory.h"
#include "PlayerProperties.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/rooms/Client.h"

namespace tower {

namespace {

// Gives -1 for a missing or non-integer position, which matches no marker numbered from 0 up: a
// change that leaves the seat out repaints nothing.
int SeatOf(const rooms::Table& properties) {
    const rooms::Value* position = properties.Get(PlayerProperty::Position);
    return position && position->IsInt() ? static_cast<int>(position->AsInt()) : -1;
}

}  // namespace

void SpawnPoint::Awake() { RestoreDefaults(); }

void SpawnPoint::RestoreDefaults() { Paint(PlayerFactory::GetColor(-1)); }

void SpawnPoint::OnEnable() {
    if (rooms::Client* client = rooms::Client::Of(GetWorld())) client->AddCallbackTarget(this);
}

void SpawnPoint::OnDisable() {
    if (rooms::Client* client = rooms::Client::Of(GetWorld())) client->RemoveCallbackTarget(this);
}

void SpawnPoint::OnPlayerPropertiesUpdate(rooms::Player* /*target*/, const rooms::Table& changedProps) {
    if (SeatOf(changedProps) == spawnpointId) Paint(PlayerFactory::GetColor(spawnpointId));
}

void SpawnPoint::OnPlayerLeftRoom(rooms::Player* otherPlayer) {
    if (otherPlayer && SeatOf(otherPlayer->CustomProperties()) == spawnpointId) Paint(PlayerFactory::GetColor(-1));
}

void SpawnPoint::Paint(engine::Color color) {
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer) return;
    if (engine::Material* material = renderer->GetMaterial()) material->SetMainColor(color);
}

}  // namespace tower
