// A person's match through a real window: a virtual display (Xvfb), the client in a window on
// it, and only X input events (XTest) from here, aimed at the controls and blocks the client's
// trace says are on screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "E2eWorld.h"
#include "platform/engine/io/Files.h"

// Last: Xlib's macros (Status, True, None) would clash with the names above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace e2e {
namespace {

// One person's run: the language the game speaks and the window's size. The first row also plays
// the match again from the result; the second goes straight back to the menu.
struct PersonRun {
    const char* name;
    const char* language;
    int width, height;
    bool playAgain;
};
const PersonRun Runs[] = {{"English", "English", 1280, 720, true}, {"Chinese", "Chinese", 1600, 900, false}};

/// The shipped text of a key in this language's table.
std::string Shipped(const std::string& language, const std::string& key) {
    const char* content = std::getenv("BLOCKTOWER_CONTENT_DIR");
    const auto text = engine::ReadFileText(std::filesystem::path(content ? content : "content") / "localization" /
                                           (language == "Chinese" ? "chinese.json" : "english.json"));
    if (!text) return "";
    const engine::Json table = engine::Json::parse(*text, nullptr, false);
    if (!table.is_object() || !table.contains("strings") || !table["strings"].contains(key)) return "";
    return table["strings"][key].get<std::string>();
}

/// The part of a pattern before its first placeholder ("{0} wins!" gives " wins!" after it).
std::string Around(const std::string& pattern) {
    const auto at = pattern.find("{0}");
    if (at == std::string::npos) return pattern;
    const std::string before = pattern.substr(0, at), after = pattern.substr(at + 3);
    return before.size() >= after.size() ? before : after.substr(0, after.find('{'));
}

// A virtual display of its own, so nothing else's windows or pointer get in the way.
class VirtualDisplay {
public:
    VirtualDisplay(const std::filesystem::path& folder, int width, int height) {
        // -displayfd: Xvfb picks a free display number and prints it when ready.
        server = std::make_unique<ChildProcess>(
            "/usr/bin/Xvfb",
            std::vector<std::string>{"-displayfd", "1", "-screen", "0", std::to_string(width) + "x" + std::to_string(height) + "x24",
                                     "-nolisten", "tcp"},
            folder / "xvfb.log");
        for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
            const std::string log = server->Log();
            const auto digits = log.find_first_of("0123456789");
            if (digits != std::string::npos && log.find('\n', digits) != std::string::npos) {
                name = ":" + std::to_string(std::stoi(log.substr(digits)));
                break;
            }
            std::this_thread::sleep_for(50ms);
        }
        if (!name.empty()) display = XOpenDisplay(name.c_str());
    }
    ~VirtualDisplay() {
        if (display) XCloseDisplay(display);
    }

    bool Ready() const { return display != nullptr; }
    const std::string& Name() const { return name; }

    /// The top-left corner of the window with this title on the root window, once it is mapped.
    std::optional<std::pair<int, int>> WindowOrigin(const std::string& title) {
        Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, root, &root, &parent, &children, &count)) return std::nullopt;
        std::optional<std::pair<int, int>> origin;
        for (unsigned i = 0; i < count && !origin; ++i) {
            char* windowName = nullptr;
            XWindowAttributes attributes{};
            if (XFetchName(display, children[i], &windowName) && windowName && title == windowName &&
                XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable) {
                int x = 0, y = 0;
                Window child = 0;
                XTranslateCoordinates(display, children[i], root, 0, 0, &x, &y, &child);
                origin = std::make_pair(x, y);
            }
            if (windowName) XFree(windowName);
        }
        if (children) XFree(children);
        return origin;
    }

    /// Moves the pointer there (root coordinates) and clicks the left button, as a hand would.
    void Click(int x, int y) {
        XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
        XFlush(display);
        std::this_thread::sleep_for(120ms);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XFlush(display);
        std::this_thread::sleep_for(60ms);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
        std::this_thread::sleep_for(200ms);
    }

private:
    std::unique_ptr<ChildProcess> server;
    std::string name;
    Display* display = nullptr;
};

// The controls the trace says are on screen now, by object name.
std::map<std::string, engine::Json> ShownControls(const Trace& trace) {
    std::map<std::string, engine::Json> shown;
    for (const engine::Json& line : trace.Events("control")) {
        const std::string id = line["id"].get<std::string>();
        if (line.value("hidden", false)) {
            shown.erase(id);
        } else {
            shown[id] = line;
        }
    }
    return shown;
}

class DesktopWindow : public ::testing::TestWithParam<PersonRun> {
protected:
    void SetUp() override {
        if (!std::filesystem::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "no Xvfb here";
        const PersonRun& run = GetParam();
        screen = std::make_unique<VirtualDisplay>(world.folder.Path(), run.width, run.height);
        ASSERT_TRUE(screen->Ready()) << "the virtual display did not start";
        setenv("DISPLAY", screen->Name().c_str(), 1);
        client = world.StartWindowClient("person", {"--width", std::to_string(run.width), "--height", std::to_string(run.height),
                                                    "--win-screen-timeout", "1", "--language", run.language});
        for (auto end = std::chrono::steady_clock::now() + 20s; !origin && std::chrono::steady_clock::now() < end;) {
            origin = screen->WindowOrigin("Block Tower");
            std::this_thread::sleep_for(100ms);
        }
        ASSERT_TRUE(origin) << "no game window appeared\n" << client->Log();
    }

    Trace Now() const { return world.TraceOf("person"); }

    /// Clicks the middle of a control once the trace shows it pressable; false when it never does.
    bool Press(const std::string& id) {
        engine::Json control;
        const bool shown = world.WaitForTrace("person", [&](const Trace& t) {
            const auto all = ShownControls(t);
            const auto it = all.find(id);
            if (it == all.end() || !it->second.value("pressable", false)) return false;
            control = it->second;
            return true;
        }, 20s);
        if (!shown) return false;
        const auto& r = control["rect"];
        screen->Click(origin->first + r[0].get<int>() + r[2].get<int>() / 2, origin->second + r[1].get<int>() + r[3].get<int>() / 2);
        return true;
    }

    bool WaitForState(const std::string& state, size_t seen, std::chrono::milliseconds limit = 60s) {
        return world.WaitForTrace("person", [&](const Trace& t) {
            const auto states = t.States();
            return states.size() > seen && states.back() == state;
        }, limit);
    }

    /// On each of the player's turns clicks the highest block the trace lists, until the match
    /// is over (the bear falls soon, so rounds are short).
    bool PlayMatch() {
        size_t clicked = Now().Events("blocks").size();
        const size_t finishedBefore = CountState(Now(), "FinishedGameState");
        for (auto end = std::chrono::steady_clock::now() + 180s; std::chrono::steady_clock::now() < end;) {
            const Trace t = Now();
            if (CountState(t, "FinishedGameState") > finishedBefore) return true;
            const auto blocks = t.Events("blocks");
            if (blocks.size() > clicked) {
                clicked = blocks.size();
                const auto& top = blocks.back()["points"][0];
                screen->Click(origin->first + top[0].get<int>(), origin->second + top[1].get<int>());
            }
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    static size_t CountState(const Trace& t, const std::string& state) {
        const auto states = t.States();
        return static_cast<size_t>(std::count(states.begin(), states.end(), state));
    }

    E2eWorld world;
    std::unique_ptr<VirtualDisplay> screen;
    std::unique_ptr<ChildProcess> client;
    std::optional<std::pair<int, int>> origin;
};

TEST_P(DesktopWindow, APersonPlaysFromTheMainMenuToTheResultAndBackWithTheMouseAlone) {
    const PersonRun& run = GetParam();
    const auto text = [&](const char* key) { return Shipped(run.language, key); };
    ASSERT_FALSE(text("ContinueMatch").empty()) << "the shipped table is readable";
    ASSERT_TRUE(Press("NewMatch")) << Now().Dump();
    for (const char* slot : {"Slot0Touch", "Slot1Touch", "Slot2Touch", "Slot3Touch"}) ASSERT_TRUE(Press(slot)) << slot;
    ASSERT_TRUE(Press("Next"));
    ASSERT_TRUE(world.WaitForTrace("person", [](const Trace& t) {
        for (const auto& line : t.Events("log")) {
            if (line["text"].get<std::string>().find("No enough levels") != std::string::npos) return false;
        }
        return true;
    }, 1s));
    ASSERT_TRUE(Press("Slot0Touch"));
    ASSERT_TRUE(Press("Start")) << "Start lights up with five levels chosen\n" << Now().Dump();
    ASSERT_TRUE(WaitForState("PlayingGameState", 0)) << Now().Dump();

    ASSERT_TRUE(PlayMatch()) << Now().Dump();
    // The result stays up with its two buttons (the old winner popup went after 5 s).
    std::this_thread::sleep_for(6s);
    Trace t = Now();
    auto shown = ShownControls(t);
    ASSERT_TRUE(shown.contains("ContinueMatch") && shown.contains("MainMenu")) << t.Dump();
    EXPECT_EQ(shown["ContinueMatch"]["label"], text("ContinueMatch"));
    EXPECT_EQ(shown["MainMenu"]["label"], text("MainMenu"));
    bool result = false;
    for (const auto& panel : t.Events("panel")) {
        if (panel["name"] != "WinnerPanel") continue;
        const std::string texts = panel["texts"].dump(-1, ' ', false);
        const auto has = [&](const char* key) { return texts.find(Around(text(key))) != std::string::npos; };
        result = result || ((has("PlayerWins") || has("YouWin")) && has("FinalScore") && has("PointsEarned"));
    }
    EXPECT_TRUE(result) << "the result names the winner with the score and the points\n" << t.Dump();
    EXPECT_EQ(t.Events("round").size(), 5u) << "one round for each chosen level";

    size_t rounds = 5;
    if (run.playAgain) {
        const size_t playing = CountState(t, "PlayingGameState");
        ASSERT_TRUE(Press("ContinueMatch"));
        ASSERT_TRUE(world.WaitForTrace("person", [&](const Trace& now) { return CountState(now, "PlayingGameState") > playing; }, 20s))
            << "Play again repeats the match";
        ASSERT_TRUE(PlayMatch()) << Now().Dump();
        rounds += 5;
    }
    ASSERT_TRUE(Press("MainMenu"));
    ASSERT_TRUE(WaitForState("MainMenuGameState", 1, 20s)) << Now().Dump();
    EXPECT_EQ(Now().Events("round").size(), rounds) << "a repeated match plays its five levels again";
    EXPECT_TRUE(client->Running()) << "no crash on the way";
}

INSTANTIATE_TEST_SUITE_P(Languages, DesktopWindow, ::testing::ValuesIn(Runs),
                         [](const ::testing::TestParamInfo<PersonRun>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace e2e
