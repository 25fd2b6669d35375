#pragma once
// Keeps a match playable whatever the room does. On the master: the robot plays exactly while the
// master is alone, and the turn always belongs to a present player or to the robot. Players who
// come or go between rounds (scoring board, result panel) are handled as during play; a master
// that leaves takes the match with it, since only the master holds the round list.

namespace engine {
class World;
}

namespace rooms {
class Player;
}

namespace tower {

/// The master's check, run whenever a round starts and whenever the room's players change.
void KeepMatchPlayable(engine::World& world);
/// A player came in while no round was under way: the master restarts the match for both.
void OnPlayerJoinedBetweenRounds(engine::World& world, rooms::Player* player);
/// A player went while no round was under way.
void OnPlayerLeftBetweenRounds(engine::World& world, rooms::Player* player);
/// Another player's connection dropped (its seat waits: the match waits with it) or it is back,
/// when the one who stayed tells it the turn and, on the master, the state it missed.
void OnPlayerAwayOrBack(engine::World& world, rooms::Player* player, bool back);
/// This client is back in its seat: as master, it tells the others the state they may have
/// missed, and finishes a round end whose echo was lost with the connection.
void ResyncAfterRejoin(engine::World& world);
/// True when the player who just left was the master (the room has not named the next yet).
bool MasterJustLeft(const engine::World& world);
/// The master left: back to the menu with a popup that says so, since the match cannot go on.
void LeaveBecauseTheMasterLeft(engine::World& world, rooms::Player* master);

}  // namespace tower
