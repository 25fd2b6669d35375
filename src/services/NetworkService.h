/*
 * Builds service clients from one transport and one fixed backend configuration, and hands them
 * out as interface pointers that the caller owns.
 */
#pragma once
// The network data source: each getter makes a new client on the shared transport.

#include "BackendConfig.h"
#include "CustomCertificateHandler.h"
#include "IDataSourceService.h"
#include "platform/rest/RestClient.h"

namespace tower {

class NetworkService final : public IDataSourceService {
public:
    // Inside the brackets the names mean the parameters, so std::move takes from the by-value
    // argument, not from the member.
    NetworkService(rest::RestClient& client, BackendConfig config) : client(client), config(std::move(config)) {}

    std::unique_ptr<IGameRoundService> GetGameRoundService() override;
    std::unique_ptr<IMediaService> GetMediaService() override;
    std::unique_ptr<IAccountService> GetAccountService() override;
    std::unique_ptr<IStatisticService> GetStatisticService() override;
    std::unique_ptr<IDeviceService> GetDeviceService() override;
    std::unique_ptr<IAccessService> GetAccessService() override;
    std::unique_ptr<IPromotionService> GetPromotionService() override;

private:
    // Client must be constructible from transport, address and certificate handler; the network
    // clients get that constructor by inheriting those of AbstractNetwork.
    template <class Client>
    std::unique_ptr<Client> Make() {
        return std::make_unique<Client>(client, config.address, CustomCertificateHandler(config.caFile, config.PUB_KEY));
    }

    // Held by reference, so the RestClient must outlive this object.
    rest::RestClient& client;
    const BackendConfig config;
};

}  // namespace tower
