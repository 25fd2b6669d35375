#pragma once
// What every finished match in a trace must show, whoever played it.

#include <string>
#include <vector>

#include "E2eWorld.h"

namespace e2e {

/// State changes without the ones a state passes through within a frame.
std::vector<std::string> SettledStates(const Trace& trace);
/// Winners of the rounds in order: "Robot" or the actor number.
std::vector<std::string> RoundWinners(const Trace& trace);
/// Each round goes to the player whose turn it was when the target fell, never to the one who
/// removed the last block before it fell.
void ExpectRoundsFollowTheTurns(const Trace& trace);
/// The match event: its winner has the most round wins and the local points are 100 a round win
/// plus the bonus for a match win.
void ExpectMatchResultFromRounds(const Trace& trace, int rounds);

}  // namespace e2e
