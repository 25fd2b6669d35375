#include "MatchChecks.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace e2e {

namespace {

// "Robot" stays Robot without JSON quotes, and the number 1 becomes "1".
std::string Label(const engine::Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

}  // namespace

std::vector<std::string> SettledStates(const Trace& trace) {
    std::vector<std::string> states = trace.States();
    std::erase(states, "InitializingGameState");
    return states;
}

std::vector<std::string> WholeMatchStates(int rounds) {
    std::vector<std::string> states = {"MainMenuGameState", "ConnectingGameState", "PlayingGameState"};
    for (int round = 1; round < rounds; ++round) {
        states.push_back("ScoringGameState");
        states.push_back("PlayingGameState");
    }
    states.push_back("ScoringGameState");
    states.push_back("FinishedGameState");
    return states;
}

std::vector<std::string> RoundWinners(const Trace& trace) {
    std::vector<std::string> out;
    for (const auto& round : trace.Events("round")) out.push_back(Label(round["winner"]));
    return out;
}

void ExpectRoundsFollowTheTurns(const Trace& trace, bool othersRemovalsArriveLate) {
    std::string turnWhilePlaying;
    std::string removerWhilePlaying;
    std::string closingRemover;     // a removal the trace wrote between the round's end and its report
    std::string sinceRoundStarted;  // the trace's lines of the round so far, for a failure's message
    bool playing = false;
    int index = 0;
    for (const auto& line : trace.lines) {
        const std::string event = line.value("event", "");
        if (event == "state") {
            playing = line["state"] == "PlayingGameState";
            if (playing) {
                turnWhilePlaying.clear();
                removerWhilePlaying.clear();
                closingRemover.clear();
                sinceRoundStarted.clear();
            }
        }
        if (event != "log") sinceRoundStarted += line.dump() + "\n";
        if (event == "removal") (playing ? removerWhilePlaying : closingRemover) = Label(line["by"]);
        if (playing && event == "turn") turnWhilePlaying = Label(line["player"]);
        if (event != "round") continue;
        SCOPED_TRACE("round event " + std::to_string(index++) + ": " + line.dump());
        const std::string winner = Label(line["winner"]);
        // A block taken in the frame the target landed in is written after the round's end: it
        // toppled the tower, and the turn it passed is the winner's. On the master, the other
        // player's block taken as the target was landing may arrive in that frame too, after the
        // landing: then the winner took it, and it and the turn it passed count for nothing.
        const bool late = othersRemovalsArriveLate && closingRemover == winner;
        const std::string turn = late ? turnWhilePlaying : Label(line["turn"]);
        const std::string toppler = late || closingRemover.empty() ? removerWhilePlaying : closingRemover;
        EXPECT_EQ(winner, turn) << sinceRoundStarted;
        if (!toppler.empty()) {
            EXPECT_NE(winner, toppler) << sinceRoundStarted;
        }
    }
}

void ExpectMatchResultFromRounds(const Trace& trace, int rounds) {
    const auto matches = trace.Events("match");
    ASSERT_EQ(matches.size(), 1u) << trace.Dump();
    const engine::Json& match = matches.front();
    const std::vector<std::string> winners = RoundWinners(trace);
    // There may be more rounds than the match has, as when a joining player restarts it; only the
    // last `rounds` winners are counted.
    ASSERT_GE(winners.size(), static_cast<size_t>(rounds));
    const std::vector<std::string> last(winners.end() - rounds, winners.end());
    const std::string local = match["localActor"].dump();
    const int localWins = static_cast<int>(std::count(last.begin(), last.end(), local));
    // A strict majority. Of 3 rounds, 2 wins give 4 > 3 and 200 + 300 = 500 points; 1 win gives 2
    // > 3, which fails, and 100 points.
    const bool localWon = localWins * 2 > rounds;
    EXPECT_EQ(match["rounds"], rounds);
    EXPECT_EQ(match["roundScore"], localWins);
    EXPECT_EQ(match["roundPoint"], 100 * localWins + (localWon ? 300 : 0));
    if (localWon) {
        EXPECT_EQ(Label(match["winner"]), local);
    } else {
        EXPECT_NE(Label(match["winner"]), local);
    }
}

void ExpectEveryMatchCountedOnce(const std::vector<tower::Statistic>& statistics,
                                 std::initializer_list<const Trace*> traces) {
    int points = 0;
    int wins = 0;
    for (const Trace* trace : traces) {
        for (const auto& match : trace->Events("match")) {
            points += match["roundPoint"].get<int>();
            wins += match["roundScore"].get<int>();
        }
    }
    int countedPoints = 0;
    int countedWins = 0;
    for (const tower::Statistic& record : statistics) {
        countedPoints += record.total_count;
        countedWins += record.total_success;
    }
    EXPECT_EQ(countedPoints, points) << "points on the backend";
    EXPECT_EQ(countedWins, wins) << "round wins on the backend";
}

bool IsPlaying(const Trace& trace) {
    const auto states = trace.States();
    return !states.empty() && states.back() == "PlayingGameState";
}

std::vector<std::string> With(std::vector<std::string> flags, std::initializer_list<std::string> more) {
    flags.insert(flags.end(), more);
    return flags;
}

std::vector<std::string> Last(const std::vector<std::string>& all, size_t count) {
    return all.size() < count ? all : std::vector<std::string>(all.end() - static_cast<long>(count), all.end());
}

}  // namespace e2e
