/*
 * Builds a world with its systems and drives it frame by frame. Open() makes the window first,
 * because the choice of audio and renderer depends on whether one exists, and Run() calls Open()
 * itself when there is no world yet. Each frame polls the window, gives the cameras their size,
 * steps the world and then either saves the picture or settles the next time step. The system
 * pointers are set only in Open() and belong to the world, so use the accessors after it.
 */
#include "Application.h"

#include <algorithm>

#include "../audio/AudioSystem.h"
#include "../input/Input.h"
#include "../log/Log.h"
#include "../picture/PictureCodec.h"
#include "../render/Camera.h"
#include "../render/Renderer.h"
#include "../ui/PointerEvents.h"
#include "FramePacer.h"
#include "Window.h"

namespace engine {

// The parser keeps references to the fields of `o`, so `o` must outlive the parsing. Values
// outside a Range are rejected while parsing.
void ApplicationOptions::AddFlags(CLI::App& app, ApplicationOptions& o) {
    app.add_flag("--headless", o.headless, "Run without a window");
    app.add_option("--screenshot", o.screenshot,
                   "Render the last frame (see --frames, default the first) off screen into this PNG file and exit");
    app.add_flag("--audio", o.audio, "Play sound also without a window (headless runs are silent without it)");
    app.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::Range(0LL, 1LL << 40));
    app.add_option("--width", o.width, "Window or picture width in pixels")->check(CLI::Range(16, 8192));
    app.add_option("--height", o.height, "Window or picture height in pixels")->check(CLI::Range(16, 8192));
    // The leading ! makes the flag store false, so passing --no-vsync clears o.vsync.
    app.add_flag("!--no-vsync", o.vsync, "Do not wait for the display's refresh");
    app.add_option("--fps", o.targetFps, "Frame rate cap, 0 for none (default: the display's rate, at most 90)")
        ->check(CLI::Range(0.0, 1000.0));
}

// With asked = -1, a 144 Hz display gives 90, a 75 Hz one gives 75 and an unknown one (0) gives
// 60. An asked 0 comes back as 0, meaning no cap.
double ChooseFrameRate(double asked, int displayHz) {
    if (asked >= 0.0) return asked;
    if (displayHz <= 0) return ApplicationOptions::FallbackFps;
    return std::min(static_cast<double>(displayHz), ApplicationOptions::MaxFollowedFps);
}

Application::Application(ApplicationOptions o) : options(std::move(o)) {}

Application::~Application() {
    world.reset();  // components and the renderer go before the window
    window.reset();
}

// A window that cannot be created is no failure here: `window` stays null and the rest is set up
// as for a headless run.
Status Application::Open() {
    if (!options.headless) {
        WindowOptions w;
        w.width = options.width;
        w.height = options.height;
        w.title = options.title;
        w.icon = options.icon;
        w.vsync = options.vsync;
        auto created = Window::Create(w);
        if (created) {
            window = std::move(created).value();
        } else {
            LogWarning("Application::Open(): {0}; running headless", created.error());
        }
    }
    world = std::make_unique<World>();
    input = world->AddSystem<Input>();
    pointer = world->AddSystem<PointerEvents>();
    // Headless runs are bots and tests: silent unless asked, so they never fight over a sound card.
    const bool withSound = window || options.audio;
    audio = withSound ? world->AddSystem<AudioSystem>() : world->AddSystem<AudioSystem>(AudioSystem::Silent{});
    renderer = window ? world->AddSystem<Renderer>(*window) : world->AddSystem<Renderer>();
    if (window) window->SetInput(input);
    return {};
}

// The framebuffer can differ from the size in the options, after a resize for instance, so the
// window is asked each frame.
void Application::SyncCameraSizes() {
    int width = options.width, height = options.height;
    if (window) window->FramebufferSize(width, height);
    // A minimised window can report 0 by 0; the cameras then keep their last size.
    if (width <= 0 || height <= 0) return;
    for (Camera* camera : world->FindObjectsOfType<Camera>()) {
        // A camera drawing into a texture is not tied to the window's size.
        if (!camera->targetTexture) camera->SetPixelSize(width, height);
    }
}

Status Application::SaveScreenshot(const std::filesystem::path& file) {
    Camera* camera = Camera::Main(*world);
    if (!camera) return Status::Failure("Application::SaveScreenshot(): the scene has no camera");
    auto picture = renderer->Capture(*world, *camera, options.width, options.height);
    if (!picture) return Status::Failure(picture.error());
    return SavePng(*picture, file);
}

int Application::Run() {
    if (!world) {
        if (auto opened = Open(); !opened) {
            LogError(opened.error());
            return 1;
        }
    }
    // Without a window the refresh counts as unknown, so the default cap becomes 60.
    const double fps = ChooseFrameRate(options.targetFps, window ? window->RefreshRate() : 0);
    const bool fixed = fixedFrameTime > 0.0f;
    if (!fixed) Log("Application: at most {0} frames a second", fps);
    FramePacer pacer(fps);
    // The first frame has no earlier one to measure against, so it gets the nominal step: 1/60 s
    // at 60 fps, and also when there is no cap.
    float dt = fixed ? fixedFrameTime : 1.0f / static_cast<float>(fps > 0 ? fps : ApplicationOptions::FallbackFps);
    const bool shooting = !options.screenshot.empty();
    // Both -1 (not given) and 0 become 1, since a picture needs at least one stepped frame.
    const long long shotFrame = std::max(1LL, options.frames);
    while (!quitRequested) {
        if (window) {
            window->PollEvents();
            if (window->ShouldClose()) break;
        }
        // Checked before stepping, so --frames 0 runs no frame at all. When shooting, the branch
        // below ends the loop instead.
        if (!shooting && options.frames >= 0 && frameCount >= options.frames) break;
        SyncCameraSizes();
        world->Step(dt);
        ++frameCount;
        if (shooting && frameCount >= shotFrame) {
            if (auto saved = SaveScreenshot(options.screenshot); !saved) {
                LogError(saved.error());
                return 1;
            }
            Log("Application: wrote {0} after frame {1}", options.screenshot, frameCount);
            break;
        }
        // A fixed step never calls the pacer, so nothing sleeps.
        dt = fixed ? fixedFrameTime : pacer.NextFrame();
    }
    return 0;
}

}  // namespace engine
