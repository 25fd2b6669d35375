#pragma once
// The client shell: owns the World with its input, pointer, audio and rendering systems, and
// the window (or, headless, no window at all), and runs frames until asked to stop.
//
// A program builds its scene into World() after Open(), then calls Run().

#include <CLI/CLI.hpp>

#include <filesystem>
#include <memory>
#include <string>

#include "../core/World.h"
#include "../io/Result.h"
#include "../picture/Picture.h"

namespace engine {

class AudioSystem;
class Input;
class PointerEvents;
class Renderer;
class Window;

struct ApplicationOptions {
    bool headless = false;      ///< no window; draws nothing unless a picture is asked for
    bool audio = false;         ///< open the audio device also without a window (a window always does)
    std::string screenshot;     ///< render one frame off screen into this PNG and exit
    long long frames = -1;      ///< stop after this many frames (-1: until closed)
    int width = 1280;           ///< window or picture size, pixels
    int height = 720;
    bool vsync = true;
    /// Frame rate cap: below 0 follows the display's refresh (at most MaxFollowedFps), 0 none.
    /// Kept also with vsync on, since a virtual or hidden display may not wait for a refresh.
    double targetFps = -1.0;
    std::string title = "Block Tower";
    Picture icon;               ///< window icon; empty: the desktop's default

    static constexpr double MaxFollowedFps = 90.0;
    static constexpr double FallbackFps = 60.0;  ///< when the display does not say

    /// Adds --headless, --audio, --screenshot, --frames, --width, --height, --no-vsync, --fps.
    static void AddFlags(CLI::App& app, ApplicationOptions& options);
};

/// The frame rate cap for `asked` (ApplicationOptions::targetFps) on a display refreshing
/// `displayHz` times a second (0: unknown or none).
double ChooseFrameRate(double asked, int displayHz);

class Application {
public:
    explicit Application(ApplicationOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// Makes the world and its systems, and the window unless headless. Falls back to headless
    /// (with a warning) when no window can be opened.
    Status Open();
    World& GetWorld() { return *world; }
    Renderer& GetRenderer() { return *renderer; }
    Input& GetInput() { return *input; }
    PointerEvents& GetPointerEvents() { return *pointer; }
    AudioSystem& GetAudio() { return *audio; }
    bool IsHeadless() const { return !window; }
    const ApplicationOptions& Options() const { return options; }

    /// Runs frames until the window closes, Quit() is called or --frames is reached; with
    /// --screenshot, writes the picture after frame --frames (the first when not given) and
    /// stops. Returns the exit code.
    int Run();
    void Quit() { quitRequested = true; }
    /// Each frame advances `seconds` of game time and nothing waits (a "fast" pace for bots and
    /// tests); 0 goes back to the clock.
    void SetFixedFrameTime(float seconds) { fixedFrameTime = seconds; }
    /// Draws the main camera off screen at the options' size and writes a PNG.
    Status SaveScreenshot(const std::filesystem::path& file);
    long long FrameCount() const { return frameCount; }

private:
    void SyncCameraSizes();

    ApplicationOptions options;
    // The window outlives the world, whose renderer draws into it.
    std::unique_ptr<Window> window;
    std::unique_ptr<World> world;
    Renderer* renderer = nullptr;
    Input* input = nullptr;
    PointerEvents* pointer = nullptr;
    AudioSystem* audio = nullptr;
    bool quitRequested = false;
    float fixedFrameTime = 0.0f;
    long long frameCount = 0;
};

}  // namespace engine
