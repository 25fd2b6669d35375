// blocktower: the game client.

#include <CLI/CLI.hpp>

#include "platform/engine/log/Log.h"
#include "platform/engine/shell/Application.h"
#include "platform/engine/shell/TestScene.h"

int main(int argc, char** argv) {
    engine::ApplicationOptions options;
    CLI::App app{"Block Tower"};
    engine::ApplicationOptions::AddFlags(app, options);
    CLI11_PARSE(app, argc, argv);

    engine::Application application(options);
    if (auto opened = application.Open(); !opened) {
        engine::LogError(opened.error());
        return 1;
    }
    engine::TestScene::Build(application.GetWorld());
    return application.Run();
}
