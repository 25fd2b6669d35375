/*
 * Registers options under config keys, parses the arguments and then writes the given ones into
 * the Config.
 */
#include "CommandLine.h"

#include "../log/Log.h"

namespace engine {

CommandLine::CommandLine(std::string program, std::string description) : app(std::move(description), std::move(program)) {
    app.add_option("--config", configFile, "Config file (JSON); default: " + Config::DefaultFile().string());
}

void CommandLine::Option(const std::string& key, const std::string& help) {
    // Allocated separately because CLI11 keeps a reference to `value`, which must not move when
    // the vector grows.
    auto b = std::make_unique<Bound>();
    b->key = key;
    b->option = app.add_option("--" + key, b->value, help);
    bound.push_back(std::move(b));
}

void CommandLine::Switch(const std::string& key, const std::string& help) {
    auto b = std::make_unique<Bound>();
    b->key = key;
    b->isSwitch = true;
    b->option = app.add_flag("--" + key, help);
    bound.push_back(std::move(b));
}

std::optional<int> CommandLine::Parse(int argc, const char* const* argv, const char* const* envp, Config& config) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Returns before `config` is touched; exit prints the help or error text and gives the
        // exit code.
        return app.exit(e);
    }
    config.LoadFile(configFile.empty() ? Config::DefaultFile() : std::filesystem::path(configFile));
    config.LoadEnvironment(envp);
    for (const auto& b : bound) {
        // A flag that was not given must not overwrite the file's or environment's value with an
        // empty string.
        if (b->option->count() == 0) continue;
        config.SetFlag(b->key, b->isSwitch ? "true" : b->value);
    }
    return std::nullopt;
}

}  // namespace engine
