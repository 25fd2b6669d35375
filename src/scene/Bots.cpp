/*
 * Turns config keys into a BotsDef and builds the helpers it asks for as components of one "Bots"
 * object. FromConfig leaves quit and interrupted unset; the caller fills them in before Build
 * hands them to the relay. The playing and the recording bot can run together, and then share the
 * trace, the scripted input and the hand steering.
 */
#include "Bots.h"

#include <algorithm>
#include <iostream>

#include "AutoPlayer.h"
#include "EditMode.h"
#include "HandPlayer.h"
#include "HandSteering.h"
#include "LevelBuilderBot.h"
#include "MainScene.h"
#include "QuitRelay.h"
#include "TraceRecorder.h"
#include "platform/engine/config/Config.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/ScriptedInput.h"
#include "platform/engine/render/Camera.h"

namespace tower {

BotsDef BotsDef::FromConfig(const engine::Config& config, int roundCount) {
    BotsDef def;
    def.traceFile = config.GetString("trace");
    def.autoplay = config.GetBool("autoplay");
    def.patience = config.GetFloat("autoplay-patience", def.patience);
    // Emptiness is tested on the text, so a seed of 0 is a real seed and differs from none given.
    // The think time works alike, with negative values raised to 0.
    if (!config.GetString("autoplay-seed").empty()) def.seed = static_cast<unsigned>(config.GetInt("autoplay-seed"));
    if (!config.GetString("autoplay-think").empty()) def.thinkTime = std::max(0.0f, config.GetFloat("autoplay-think"));
    def.join = config.GetBool("join");
    def.quitAfterMatch = config.GetBool("quit-after-match");
    def.record = config.GetBool("autoplay-record");
    def.roundCount = roundCount;
    return def;
}

bool Bots::Build(engine::World& world, engine::Input& input, const MainScene& scene, const BotsDef& def, Bots& out) {
    engine::GameObject* bots = world.CreateGameObject("Bots");
    // Added even without a trace file, so both bots get a recorder. Only a named file that cannot
    // be opened stops the build, before any bot exists.
    out.trace = bots->AddComponent<TraceRecorder>();
    if (!def.traceFile.empty() && !out.trace->Open(def.traceFile)) return false;
    if (def.autoplay) {
        out.trace->summary = &std::cout;
        out.player = bots->AddComponent<AutoPlayer>();
        out.player->count = def.roundCount;
        out.player->patience = def.patience;
        // Without a seed the player keeps the random one it was constructed with.
        if (def.seed) out.player->random.seed(*def.seed);
        if (def.thinkTime) out.player->thinkTime = *def.thinkTime;
        out.player->join = def.join;
        out.player->quitAfterMatch = def.quitAfterMatch;
        out.player->script = world.AddSystem<engine::ScriptedInput>(input);
        out.player->camera = scene.desktopCamera;
        out.player->trace = out.trace;
        if (scene.simulated) {
            // In the simulated headset the bot plays with the right hand: pokes and the wand.
            auto* steering = bots->AddComponent<HandSteering>();
            steering->input = &input;
            auto* hands = bots->AddComponent<HandPlayer>();
            hands->hands = steering;
            out.player->hands = hands;
        }
    }
    if (def.record) {
        out.builder = bots->AddComponent<LevelBuilderBot>();
        // Takes the scripted input the playing bot added, if any, so that there is one source of
        // scripted clicks.
        out.builder->script = world.GetSystem<engine::ScriptedInput>();
        if (!out.builder->script) out.builder->script = world.AddSystem<engine::ScriptedInput>(input);
        out.builder->camera = scene.desktopCamera;
        out.builder->trace = out.trace;
        out.builder->editMode = world.FindObjectOfType<EditMode>();
        if (scene.simulated) {
            // Likewise reuses the steering made for the playing bot, so two of them do not drive
            // the same hand.
            HandSteering* hands = bots->GetComponent<HandSteering>();
            if (!hands) hands = bots->AddComponent<HandSteering>();
            hands->input = &input;
            out.builder->hands = hands;
        }
    }
    auto* relay = bots->AddComponent<QuitRelay>();
    relay->quit = def.quit;
    relay->interrupted = def.interrupted;
    return true;
}

int Bots::ExitCode() const {
    // With both bots present the builder's code wins and the player's is dropped.
    if (builder) return builder->ExitCode();
    return player ? player->ExitCode() : 0;
}

}  // namespace tower
