#pragma once
// The device's identity on the backend with no login screen: looks the device up by its serial,
// loads the accounts it lists, or creates an account, the device record, the statistics record
// and the access record on a first start; counts one access per start.

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/Event.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/device/DeviceInfo.h"
#include "platform/engine/json/Json.h"
#include "services/records/Access.h"
#include "services/records/Account.h"
#include "services/records/Device.h"
#include "services/records/Statistic.h"

namespace tower {

class LobbyMgr final : public engine::Component {
public:
    /// The account ids of this device, in decimal; stored as JSON in Device.accounts_info.
    struct AccountsInfo {
        std::vector<std::string> accounts;
    };

    static LobbyMgr* Instance(const engine::World& world);

    /// What the device bridge gave; set before the component wakes. Empty values become
    /// "test" (serial) and "tessaro" (model).
    engine::DeviceInfo deviceInfo;

    /// Raised whenever an account has been added to `accounts`, and when a new account's
    /// statistics record is confirmed.
    engine::Event<> OnAccountGetted;

    std::string serial;
    std::string model;
    Device device;
    AccountsInfo accountsInfo;
    std::vector<Account> accounts;
    std::optional<std::string> userName;

    void GetUserInfo(std::optional<std::string> userName);
    /// The first id of accountsInfo; -1 when there is none.
    int GetAccountId() const;
    std::vector<std::string> GetAccountIDs() const { return accountsInfo.accounts; }
    void GetAccount(const std::string& id);
    void CreateAccount();
    void CreateAccess(int account_id);
    void UpdateAccess(int account_id);

    void OnGetDevice(const std::vector<Device>& devices);
    void OnCreateAccount(const Account& account);
    void OnCreateDevice(const Device& created);
    void OnCreateStatistic(const Statistic& statistic);
    void OnGetAccount(const Account& account);
    void OnGetAccess(const std::optional<Access>& access);

    void Awake() override;
    void Start() override;
};
ENGINE_JSON_RECORD(LobbyMgr::AccountsInfo, accounts)

}  // namespace tower
