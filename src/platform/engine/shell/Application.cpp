/*
 * Builds the world and its systems around an optional window and drives the frame loop. Open makes
 * the window first, because the choice of audio and renderer depends on having one; Run calls Open
 * if there is no world yet. Each frame polls events, sizes the cameras, steps the world, then
 * either saves the screenshot and stops or waits on the pacer, whose measured time is the next
 * step's dt. The system pointers stay null until Open has run, so the reference accessors need it
 * first.
 */
#include "Application.h"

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

// The options are bound by reference, so o must stay alive until app has finished parsing.
void ApplicationOptions::AddFlags(CLI::App& app, ApplicationOptions& o) {
    app.add_flag("--headless", o.headless, "Run without a window");
    app.add_option("--screenshot", o.screenshot, "Render one frame off screen into this PNG file and exit");
    app.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::Range(0LL, 1LL << 40));
    app.add_option("--width", o.width, "Window or picture width in pixels")->check(CLI::Range(16, 8192));
    app.add_option("--height", o.height, "Window or picture height in pixels")->check(CLI::Range(16, 8192));
    // The leading ! makes the flag store false, so --no-vsync clears o.vsync and leaving it out
    // keeps the default.
    app.add_flag("!--no-vsync", o.vsync, "Do not wait for the display's refresh");
    app.add_option("--fps", o.targetFps, "Frame rate cap, 0 for none")->check(CLI::Range(0.0, 1000.0));
}

Application::Application(ApplicationOptions o) : options(std::move(o)) {}

Application::~Application() {
    world.reset();  // components and the renderer go before the window
    window.reset();
}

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
    // Tests the window itself, not options.headless, so a window that failed to open also gets
    // silent audio and the renderer without a window.
    audio = window ? world->AddSystem<AudioSystem>() : world->AddSystem<AudioSystem>(AudioSystem::Silent{});
    renderer = window ? world->AddSystem<Renderer>(*window) : world->AddSystem<Renderer>();
    // The window is older than the Input system, and its callbacks ignore events until this call.
    if (window) window->SetInput(input);
    return {};
}

void Application::SyncCameraSizes() {
    int width = options.width, height = options.height;
    if (window) window->FramebufferSize(width, height);
    // A minimized window can report a 0 by 0 framebuffer; the cameras then keep their last size.
    if (width <= 0 || height <= 0) return;
    for (Camera* camera : world->FindObjectsOfType<Camera>()) {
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
    // Also paced with vsync on: a virtual or hidden display may not wait for a refresh.
    FramePacer pacer(options.targetFps);
    // No frame has been measured yet, so the first step assumes the target rate, for example 1/50
    // s at 50 fps, or 1/60 s when there is no cap.
    float dt = 1.0f / static_cast<float>(options.targetFps > 0 ? options.targetFps : 60.0);
    // Quit() only sets the flag, so the frame that calls it still runs to its end.
    while (!quitRequested) {
        if (window) {
            window->PollEvents();
            if (window->ShouldClose()) break;
        }
        // Tested before the step, so a limit of 0 runs no frame; the default of -1 switches the
        // limit off.
        if (options.frames >= 0 && frameCount >= options.frames) break;
        SyncCameraSizes();
        world->Step(dt);
        ++frameCount;
        if (!options.screenshot.empty()) {
            if (auto saved = SaveScreenshot(options.screenshot); !saved) {
                LogError(saved.error());
                return 1;
            }
            Log("Application: wrote {0}", options.screenshot);
            break;
        }
        dt = pacer.NextFrame();
    }
    return 0;
}

}  // namespace engine
