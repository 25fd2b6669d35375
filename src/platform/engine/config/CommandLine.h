#pragma once
// Command-line flags bound to config keys, on CLI11. Every program takes --config FILE;
// the config file named there (or the default one) sits under the environment and the flags.
//
//   engine::CommandLine cli("blocktower-rooms", "Room service");
//   cli.Option("listen", "HOST:PORT to listen on");
//   cli.Switch("headless", "Run without a window");
//   if (auto exit = cli.Parse(argc, argv, envp, config)) return *exit;

#include <CLI/CLI.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Config.h"

namespace engine {

class CommandLine {
public:
    CommandLine(std::string program, std::string description);

    /// --key VALUE, stored under `key`.
    void Option(const std::string& key, const std::string& help);
    /// --key (true when given), stored under `key`.
    void Switch(const std::string& key, const std::string& help);
    CLI::App& App() { return app; }

    /// Parses flags, then layers config file, environment and flags over the defaults already in
    /// `config`. Returns an exit code when the program should stop (--help, a bad flag).
    std::optional<int> Parse(int argc, const char* const* argv, const char* const* envp, Config& config);

private:
    struct Bound {
        std::string key;
        std::string value;
        bool isSwitch = false;
        CLI::Option* option = nullptr;
    };

    CLI::App app;
    std::string configFile;
    std::vector<std::unique_ptr<Bound>> bound;
};

}  // namespace engine
