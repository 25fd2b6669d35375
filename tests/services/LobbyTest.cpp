/*
 * Starts lobbies in fresh worlds and checks both what they hold in memory and which rows they
 * leave in the backend. The device serial links the starts: a later lobby with the same serial
 * finds the stored device, and through its account list the accounts. The listener counts the
 * events a lobby raises, and the access rows count its starts. Tests wait for the expected counts
 * and then step further frames, so that surplus events or rows would show.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <set>

#include "ServiceFixture.h"
#include "backend/RecordKind.h"
#include "lobby/LobbyMgr.h"
#include "platform/engine/log/Log.h"
#include "services/DataSourceFactory.h"
#include "services/records/RecordTimestamp.h"

namespace services_test {
namespace {

using backend::RecordKinds;
using tower::LobbyMgr;

struct Listener {
    int events = 0;
    void OnAccountGetted() { ++events; }
};

class LobbyTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        StartBackend();
    }

    /// A new world and a lobby in it; nothing runs until the first frame.
    LobbyMgr* NewLobby(const std::string& serial, const std::string& model = "Pico 4") {
        // Without a running server the address kept in downUrl is used, so a lobby can also be
        // built after the backend has stopped.
        engine::World& w = NewWorld(server ? BackendUrl() : downUrl);
        engine::World::ConstructionScope scope(w);
        LobbyMgr* lobby = w.CreateGameObject("Lobby")->AddComponent<LobbyMgr>();
        // Serial, model and listener have to be in place before the first frame, when the lobby
        // begins its work.
        lobby->deviceInfo.serial = serial;
        lobby->deviceInfo.model = model;
        lobby->OnAccountGetted.Add(&listener, &Listener::OnAccountGetted);
        // All lobbies of a test share one listener, so the count starts again with each new lobby.
        listener.events = 0;
        return lobby;
    }

    int AccessCount(int accountId) {
        const auto rows = Rows(RecordKinds::Access(), {{"account_id", accountId}});
        // A missing row reads as 0, so this can be polled before the first access has been stored.
        return rows.empty() ? 0 : rows[0].value("count", 0);
    }

    /// An account made through the game's own client.
    int MakeAccount(const std::string& name) {
        tower::Account account;
        account.name = name;
        int id = 0;
        tower::DataSourceFactory::GetDataSource(*world)->GetAccountService()->CreateAccount(
            account, [&](const tower::Account& created) { id = created.account_id; });
        EXPECT_TRUE(StepUntil([&] { return id != 0; }));
        return id;
    }
    void MakeDevice(const std::string& serial, const std::string& accountsInfo) {
        bool done = false;
        tower::DataSourceFactory::GetDataSource(*world)->GetDeviceService()->CreateDevice(
            {0, serial, "Quest", accountsInfo, "{}", tower::RecordTimestampNow()},
            [&](const tower::Device&) { done = true; });
        // ASSERT_TRUE needs a function that returns void, and it leaves only this function: a
        // caller carries on after a failure here.
        ASSERT_TRUE(StepUntil([&] { return done; }));
    }

    Listener listener;
    std::string downUrl;
};

void ExpectRecordTimestampNow(const std::string& stamp) {
    static const std::regex shape(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\dZ)");
    EXPECT_TRUE(std::regex_match(stamp, shape)) << stamp;
    const auto now = std::chrono::system_clock::now();
    std::set<std::string> recent;
    // Builds the 31 stamps from now back to 30 seconds ago and looks for the given one among them,
    // so no parsing is needed. Stamps have whole seconds, hence the step of one second.
    for (int s = 0; s <= 30; ++s) recent.insert(tower::RecordTimestamp(now - std::chrono::seconds(s)));
    EXPECT_TRUE(recent.count(stamp)) << stamp << " is not the local time of the last 30 s";
}

TEST_F(LobbyTest, FirstStartCreatesOneOfEachAndEveryLaterStartCountsOneAccess) {
    const std::string serial = "PA8E 1/2";
    LobbyMgr* lobby = NewLobby(serial);
    world->Step(1.0f / 60.0f);
    // One frame is too short for the device answer to be taken in, so the lobby still shows its
    // starting values: id 0, an empty JSON object and -1 for no account.
    EXPECT_EQ(lobby->device.dev_id, 0);
    EXPECT_EQ(lobby->device.UUID, serial);
    EXPECT_EQ(lobby->device.accounts_info, "{}");
    EXPECT_EQ(lobby->device.extra, "");
    EXPECT_EQ(lobby->GetAccountId(), -1);

    ASSERT_TRUE(StepUntil([&] {
        // The events, the device id and the access row don't have to be ready in the same frame,
        // so all three are awaited. A first start raises the event twice although only one account
        // results.
        return listener.events == 2 && lobby->device.dev_id != 0 && AccessCount(lobby->GetAccountId()) == 1;
    }));
    StepFrames(20);
    const int id = lobby->GetAccountId();
    ASSERT_GT(id, 0);
    EXPECT_EQ(listener.events, 2);
    ASSERT_EQ(lobby->accounts.size(), 1u);
    EXPECT_EQ(lobby->accounts[0].account_id, id);

    const auto accounts = Rows(RecordKinds::Account());
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_EQ(accounts[0]["name"], serial);
    EXPECT_EQ(accounts[0]["info"], "tessaro");
    ExpectRecordTimestampNow(accounts[0]["created_time"]);
    const auto devices = Rows(RecordKinds::Device());
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0]["UUID"], serial);
    EXPECT_EQ(devices[0]["manufactor"], "Pico 4");
    // Account ids are kept as strings inside the JSON text: id 5 is stored as {"accounts":["5"]}.
    EXPECT_EQ(devices[0]["accounts_info"], R"({"accounts":[")" + std::to_string(id) + R"("]})");
    EXPECT_EQ(devices[0]["extra"], "{}");
    EXPECT_EQ(lobby->device.dev_id, devices[0]["dev_id"]);
    const auto statistics = Rows(RecordKinds::Statistic());
    ASSERT_EQ(statistics.size(), 1u);
    EXPECT_EQ(statistics[0]["account_id"], id);
    EXPECT_EQ(statistics[0]["total_count"], 0);
    EXPECT_EQ(statistics[0]["total_time"], "0");
    EXPECT_EQ(statistics[0]["info"], "{}");
    const auto access = Rows(RecordKinds::Access());
    ASSERT_EQ(access.size(), 1u);
    EXPECT_EQ(access[0]["count"], 1);
    ExpectRecordTimestampNow(access[0]["last_updated"]);

    // A repeated start may change nothing but the access count. At start 3 the count is 3, while
    // accounts, devices, statistics and access still have one row each.
    for (int start = 2; start <= 3; ++start) {
        SCOPED_TRACE(start);
        LobbyMgr* again = NewLobby(serial);
        ASSERT_TRUE(StepUntil([&] { return listener.events == 1 && AccessCount(id) == start; }));
        StepFrames(20);
        EXPECT_EQ(again->GetAccountId(), id);
        ASSERT_EQ(again->accounts.size(), 1u);
        EXPECT_EQ(again->accounts[0].name, serial);
        EXPECT_EQ(listener.events, 1);
        EXPECT_EQ(AccessCount(id), start);
        EXPECT_EQ(Rows(RecordKinds::Account()).size(), 1u);
        EXPECT_EQ(Rows(RecordKinds::Device()).size(), 1u);
        EXPECT_EQ(Rows(RecordKinds::Statistic()).size(), 1u);
        EXPECT_EQ(Rows(RecordKinds::Access()).size(), 1u);
    }
}

TEST_F(LobbyTest, PlatformWithoutSerialOrModelUsesTestAndTessaro) {
    LobbyMgr* lobby = NewLobby("", "");
    // Read before a frame has run, so the fallbacks must already be there. Empty device values
    // leave them in force, and "test" then becomes both the device's UUID and the account's name.
    EXPECT_EQ(lobby->serial, "test");
    EXPECT_EQ(lobby->model, "tessaro");
    ASSERT_TRUE(StepUntil([&] { return lobby->device.dev_id != 0; }));
    const auto devices = Rows(RecordKinds::Device(), {{"UUID", "test"}});
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0]["manufactor"], "tessaro");
    ASSERT_EQ(lobby->accounts.size(), 1u);
    EXPECT_EQ(lobby->accounts[0].name, "test");
}

TEST_F(LobbyTest, ListedAccountsLoadInAnyOrderAndTheFirstListedIsTheAccount) {
    NewWorld(BackendUrl());
    const int a = MakeAccount("first");
    const int b = MakeAccount("second");
    const int c = MakeAccount("third");
    // The account made second is listed first, so the expected id belongs to neither the first nor
    // the last one created. Picking by age instead of list position would fail.
    const std::string info = R"({"accounts":[")" + std::to_string(b) + R"(",")" + std::to_string(a) + R"(",")" +
                             std::to_string(c) + R"("]})";
    MakeDevice("SER-3", info);

    LobbyMgr* lobby = NewLobby("SER-3");
    ASSERT_TRUE(StepUntil([&] { return listener.events == 3 && AccessCount(b) == 1; }));
    StepFrames(20);
    EXPECT_EQ(listener.events, 3);
    EXPECT_EQ(lobby->GetAccountId(), b);
    EXPECT_EQ(lobby->GetAccountIDs(), (std::vector<std::string>{std::to_string(b), std::to_string(a), std::to_string(c)}));
    // Answers may come in any order, so the names are compared as a set, while GetAccountIDs must
    // keep the listed order.
    std::set<std::string> names;
    for (const auto& account : lobby->accounts) names.insert(account.name);
    EXPECT_EQ(names, (std::set<std::string>{"first", "second", "third"}));
    // Only the first listed account gets an access; loading the other two must not count as a
    // start.
    EXPECT_EQ(AccessCount(a), 0);
    EXPECT_EQ(AccessCount(c), 0);
    EXPECT_EQ(Rows(RecordKinds::Account()).size(), 3u);
}

TEST_F(LobbyTest, DeviceListingNoAccountsLoadsAndCountsNothing) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty object", "{}"}, {"not JSON", "not json {"}, {"wrong shape", R"({"accounts":"7"})"}};
    int serialNumber = 0;
    for (const auto& [label, info] : cases) {
        SCOPED_TRACE(label);
        // The backend keeps its rows throughout the loop, so each case needs a serial of its own
        // to find its own device.
        const std::string serial = "EMPTY-" + std::to_string(++serialNumber);
        NewWorld(BackendUrl());
        MakeDevice(serial, info);
        LobbyMgr* lobby = NewLobby(serial);
        // A device id other than 0 proves that the stored row has arrived. The zeros checked below
        // then mean that its list gave no accounts, not that the answer is still pending.
        ASSERT_TRUE(StepUntil([&] { return lobby->device.dev_id != 0; }));
        StepFrames(30);
        EXPECT_EQ(lobby->device.accounts_info, info);
        EXPECT_EQ(lobby->GetAccountId(), -1);
        EXPECT_TRUE(lobby->accounts.empty());
        EXPECT_EQ(listener.events, 0);
        EXPECT_TRUE(Rows(RecordKinds::Access()).empty());
        EXPECT_TRUE(Rows(RecordKinds::Account()).empty());
    }
}

TEST_F(LobbyTest, BackendDownLogsTheFailureAndLeavesNoAccount) {
    // The address has to be saved while the backend is still up, because NewLobby needs it
    // afterwards.
    downUrl = BackendUrl();
    StopBackend();
    engine::LogCapture log;
    LobbyMgr* lobby = NewLobby("OFFLINE");
    double slowest = 0.0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // Steps by hand instead of through StepUntil so that each frame can be timed. The slowest must
    // stay under 0.1 s, which shows that the failing connection doesn't hold up a frame. After 3
    // seconds the loop gives up and the log count below reports the failure.
    while (!log.Contains("GetDevice(): ") && std::chrono::steady_clock::now() < end) {
        const auto before = std::chrono::steady_clock::now();
        world->Step(1.0f / 60.0f);
        slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count());
    }
    StepFrames(30);
    EXPECT_EQ(log.Count("GetDevice(): "), 1);
    EXPECT_EQ(lobby->GetAccountId(), -1);
    EXPECT_TRUE(lobby->accounts.empty());
    EXPECT_EQ(listener.events, 0);
    EXPECT_LT(slowest, 0.1);
}

}  // namespace
}  // namespace services_test
