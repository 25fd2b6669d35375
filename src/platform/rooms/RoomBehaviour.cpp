/*
 * Adds the component to the world's Client on enable and removes it on disable and again on
 * destroy, skipping worlds without a Client.
 */
#include "RoomBehaviour.h"

#include "Client.h"

namespace rooms {

void RoomBehaviour::OnEnable() {
    if (Client* client = Client::Of(GetWorld())) client->AddCallbackTarget(this);
}

void RoomBehaviour::OnDisable() {
    if (Client* client = Client::Of(GetWorld())) client->RemoveCallbackTarget(this);
}

void RoomBehaviour::OnDestroy() {
    if (Client* client = Client::Of(GetWorld())) client->RemoveCallbackTarget(this);
}

}  // namespace rooms
