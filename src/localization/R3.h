#pragma once
// The key catalogue: every text, audio and sprite key the scenes and the game name.

#include <string_view>

#include "VEKString.h"

namespace TelvarEngine::Localization {

struct R3 {
    struct strings {
        static constexpr std::string_view Names =
            "HelloWorld, NewMatch, JoinMatch, Quit, EditGameGround, Start, Return, Save, ContinueMatch, EndMatch, "
            "PressTrigger, LeaderBoard, UserProfile, Robot, Connecting, LeftTime, CheerUp, WaitForJoin, "
            "ConnectedFailed, RestartGame, Player, Online, Offline, MatchStarted, WaitForMaster, Reconnecting, WaitForPlayer, PlayIntro, "
            "ScoreIntro, LoginFailed, SelectRounds, Upgrade";

        static constexpr VEKString HelloWorld{"HelloWorld"};
        static constexpr VEKString NewMatch{"NewMatch"};
        static constexpr VEKString JoinMatch{"JoinMatch"};
        static constexpr VEKString Quit{"Quit"};
        static constexpr VEKString EditGameGround{"EditGameGround"};
        static constexpr VEKString Start{"Start"};
        static constexpr VEKString Return{"Return"};
        static constexpr VEKString Save{"Save"};
        static constexpr VEKString ContinueMatch{"ContinueMatch"};
        static constexpr VEKString EndMatch{"EndMatch"};
        static constexpr VEKString PressTrigger{"PressTrigger"};
        static constexpr VEKString LeaderBoard{"LeaderBoard"};
        static constexpr VEKString UserProfile{"UserProfile"};
        static constexpr VEKString Robot{"Robot"};
        static constexpr VEKString Connecting{"Connecting"};
        static constexpr VEKString LeftTime{"LeftTime"};
        static constexpr VEKString CheerUp{"CheerUp"};
        static constexpr VEKString WaitForJoin{"WaitForJoin"};
        static constexpr VEKString ConnectedFailed{"ConnectedFailed"};
        static constexpr VEKString RestartGame{"RestartGame"};
        static constexpr VEKString Player{"Player"};
        static constexpr VEKString Online{"Online"};
        static constexpr VEKString Offline{"Offline"};
        static constexpr VEKString MatchStarted{"MatchStarted"};
        static constexpr VEKString WaitForMaster{"WaitForMaster"};
        static constexpr VEKString Reconnecting{"Reconnecting"};
        static constexpr VEKString WaitForPlayer{"WaitForPlayer"};
        static constexpr VEKString PlayIntro{"PlayIntro"};
        static constexpr VEKString ScoreIntro{"ScoreIntro"};
        static constexpr VEKString LoginFailed{"LoginFailed"};
        static constexpr VEKString SelectRounds{"SelectRounds"};
        static constexpr VEKString Upgrade{"Upgrade"};

        /// Every member, in the order of Names.
        static constexpr VEKString All[] = {
            HelloWorld, NewMatch,   JoinMatch, Quit,         EditGameGround, Start,         Return,    Save,
            ContinueMatch, EndMatch, PressTrigger, LeaderBoard, UserProfile,  Robot,         Connecting, LeftTime,
            CheerUp,    WaitForJoin, ConnectedFailed, RestartGame, Player,   Online,        Offline,   MatchStarted,
            WaitForMaster, Reconnecting, WaitForPlayer, PlayIntro, ScoreIntro, LoginFailed, SelectRounds, Upgrade,
        };
    };

    struct audios {
        static constexpr std::string_view Names = "Hello";
        // Null when the current language has no clip for the key or the store cannot be loaded.
        static AudioClip Hello(engine::World& world) { return VEKLocalization::GetAudio(world, "Hello"); }
    };

    struct sprites {
        static constexpr std::string_view Names = "Leaderboard, Welcome, Users";
        // Null under the same conditions as a clip; the world is needed because each world has its
        // own store.
        static Sprite Leaderboard(engine::World& world) { return VEKLocalization::GetSprite(world, "Leaderboard"); }
        static Sprite Welcome(engine::World& world) { return VEKLocalization::GetSprite(world, "Welcome"); }
        static Sprite Users(engine::World& world) { return VEKLocalization::GetSprite(world, "Users"); }
    };
};

}  // namespace TelvarEngine::Localization
