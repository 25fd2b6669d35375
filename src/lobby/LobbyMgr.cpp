#include "LobbyMgr.h"

#include <charconv>

#include "platform/engine/core/SceneInstances.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/core/World.h"
#include "platform/engine/log/Log.h"
#include "services/DataSourceFactory.h"
#include "services/records/RecordTimestamp.h"

namespace tower {

namespace {

std::optional<int> ParseId(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

LobbyMgr* LobbyMgr::Instance(const engine::World& world) { return engine::SceneInstances::Get<LobbyMgr>(world); }

void LobbyMgr::Awake() {
    engine::SceneInstances::Register(this);
    serial = deviceInfo.serial.empty() ? "test" : deviceInfo.serial;
    model = deviceInfo.model.empty() ? "tessaro" : deviceInfo.model;
}

void LobbyMgr::Start() {
    device = Device{0, serial, model, "{}", "", RecordTimestampNow()};
    accountsInfo = {};
    accounts.clear();
    GetUserInfo(std::nullopt);
}

void LobbyMgr::GetUserInfo(std::optional<std::string> name) {
    userName = std::move(name);
    DataSourceFactory::GetDataSource(GetWorld())->GetDeviceService()->GetDevice(
        serial, [self = engine::Ref<LobbyMgr>(this)](const std::vector<Device>& devices) {
            if (self) self->OnGetDevice(devices);
        });
}

int LobbyMgr::GetAccountId() const {
    if (accountsInfo.accounts.empty()) return -1;
    return ParseId(accountsInfo.accounts.front()).value_or(-1);
}

void LobbyMgr::OnGetDevice(const std::vector<Device>& devices) {
    if (devices.empty()) {
        CreateAccount();
        return;
    }
    device = devices.front();
    auto info = engine::FromJson<AccountsInfo>(device.accounts_info);
    if (!info) {
        engine::LogWarning("OnGetDevice(): accounts_info of device {0} is not valid: {1}", device.dev_id, info.error());
    }
    accountsInfo = info ? std::move(*info) : AccountsInfo{};
    for (const std::string& id : accountsInfo.accounts) GetAccount(id);
    UpdateAccess(GetAccountId());
}

void LobbyMgr::GetAccount(const std::string& id) {
    const auto accountId = ParseId(id);
    if (!accountId) {
        engine::LogError("GetAccount(): \"{0}\" is not an account id", id);
        return;
    }
    DataSourceFactory::GetDataSource(GetWorld())->GetAccountService()->GetAccount(
        *accountId, [self = engine::Ref<LobbyMgr>(this)](const Account& account) {
            if (self) self->OnGetAccount(account);
        });
}

void LobbyMgr::OnGetAccount(const Account& account) {
    accounts.push_back(account);
    OnAccountGetted.Invoke();
}

void LobbyMgr::CreateAccount() {
    Account account;
    account.info = "tessaro";
    account.name = userName ? *userName : serial;
    account.created_time = RecordTimestampNow();
    DataSourceFactory::GetDataSource(GetWorld())->GetAccountService()->CreateAccount(
        account, [self = engine::Ref<LobbyMgr>(this)](const Account& created) {
            if (self) self->OnCreateAccount(created);
        });
}

void LobbyMgr::OnCreateAccount(const Account& account) {
    accounts.push_back(account);
    accountsInfo.accounts.push_back(std::to_string(account.account_id));
    IDataSourceService* source = DataSourceFactory::GetDataSource(GetWorld());
    const engine::Ref<LobbyMgr> self(this);

    const Device registration{0, serial, model, engine::ToJson(accountsInfo), "{}", RecordTimestampNow()};
    source->GetDeviceService()->CreateDevice(registration, [self](const Device& created) {
        if (self) self->OnCreateDevice(created);
    });

    const Statistic statistic{0, account.account_id, 0, 0, 0, "0", "{}", RecordTimestampNow()};
    source->GetStatisticService()->CreateStatistic(statistic, [self](const Statistic& created) {
        if (self) self->OnCreateStatistic(created);
    });

    CreateAccess(account.account_id);
    OnAccountGetted.Invoke();
}

void LobbyMgr::OnCreateDevice(const Device& created) {
    if (created.dev_id != 0) device = created;
}

void LobbyMgr::OnCreateStatistic(const Statistic& statistic) {
    if (statistic.account_id == 0) return;
    OnAccountGetted.Invoke();
    engine::Log("OnCreateStatistic(): account_id = {0}", statistic.account_id);
}

void LobbyMgr::CreateAccess(int account_id) {
    const Access access{account_id, 1, "", "", RecordTimestampNow()};
    DataSourceFactory::GetDataSource(GetWorld())->GetAccessService()->CreateAccess(access, nullptr);
}

void LobbyMgr::UpdateAccess(int account_id) {
    if (account_id <= 0) return;
    DataSourceFactory::GetDataSource(GetWorld())->GetAccessService()->GetAccess(
        account_id, [self = engine::Ref<LobbyMgr>(this)](const std::optional<Access>& access) {
            if (self) self->OnGetAccess(access);
        });
}

void LobbyMgr::OnGetAccess(const std::optional<Access>& access) {
    if (!access) {
        CreateAccess(GetAccountId());
        return;
    }
    const Access update{access->account_id, access->count + 1, access->avg_duration, access->total_time,
                        RecordTimestampNow()};
    DataSourceFactory::GetDataSource(GetWorld())->GetAccessService()->UpdateAccess(update);
}

}  // namespace tower
