#pragma once
// What every finished match in a trace must show, whoever played it.

#include <initializer_list>
#include <string>
#include <vector>

#include "E2eWorld.h"

namespace e2e {

/// State changes without the initializing state that every start passes through.
std::vector<std::string> SettledStates(const Trace& trace);
/// The settled states of a match of `rounds` rounds started from the main menu and played to its end.
std::vector<std::string> WholeMatchStates(int rounds);
/// True once the trace's last state is the playing state.
bool IsPlaying(const Trace& trace);
/// The flags with more appended.
std::vector<std::string> With(std::vector<std::string> flags, std::initializer_list<std::string> more);
/// The last `count` entries (all of them when there are fewer).
std::vector<std::string> Last(const std::vector<std::string>& all, size_t count);
/// Winners of the rounds in order: "Robot" or the actor number.
std::vector<std::string> RoundWinners(const Trace& trace);
/// Each round goes to the player whose turn it was when the target fell, never to the one who
/// removed the last block before it fell. `othersRemovalsArriveLate` for a master's trace of a
/// two-player match: the other player's block may reach it in the frame after the target landed.
void ExpectRoundsFollowTheTurns(const Trace& trace, bool othersRemovalsArriveLate = false);
/// The match event: its winner has the most round wins and the local points are 100 a round win
/// plus the bonus for a match win.
void ExpectMatchResultFromRounds(const Trace& trace, int rounds);

/// Every finished match in the traces reached the backend once: the accounts' records add up to
/// exactly the points and round wins of the traces' match results (a record sent twice counts
/// twice; none for a match that never finished).
void ExpectEveryMatchCountedOnce(const std::vector<tower::Statistic>& statistics,
                                 std::initializer_list<const Trace*> traces);

}  // namespace e2e
