#pragma once
// The message keys the game states look up; each value equals the member's name.

#include <string_view>

namespace TelvarEngine::Localization {

struct LanCode {
    static constexpr std::string_view CheerUp = "CheerUp";
    static constexpr std::string_view WaitForJoin = "WaitForJoin";
    static constexpr std::string_view ConnectedFailed = "ConnectedFailed";
    static constexpr std::string_view RestartGame = "RestartGame";
    static constexpr std::string_view Player = "Player";
    static constexpr std::string_view Online = "Online";
    static constexpr std::string_view Offline = "Offline";
    static constexpr std::string_view MatchStarted = "MatchStarted";
    static constexpr std::string_view WaitForMaster = "WaitForMaster";
    static constexpr std::string_view Reconnecting = "Reconnecting";
    static constexpr std::string_view WaitForPlayer = "WaitForPlayer";
    static constexpr std::string_view LoginFailed = "LoginFailed";
    static constexpr std::string_view Robot = "Robot";
    static constexpr std::string_view Upgrade = "Upgrade";
};

}  // namespace TelvarEngine::Localization
