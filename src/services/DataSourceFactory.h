#pragma once
// The world's way to the backend: owns the REST transport (polled in the frame loop's dispatch
// phase, so every callback runs on the main thread) and the network data source.

#include "BackendConfig.h"
#include "NetworkService.h"
#include "platform/engine/core/World.h"
#include "platform/engine/core/WorldSystem.h"
#include "platform/rest/RestClient.h"

namespace tower {

class DataSourceFactory final : public engine::WorldSystem {
public:
    enum class DataSourceType { Network = 0, Database = 1 };
    static constexpr DataSourceType DEFAULT_TYPE = DataSourceType::Network;

    /// The shipped configuration.
    DataSourceFactory() : DataSourceFactory(BackendConfig{}) {}
    explicit DataSourceFactory(BackendConfig config);

    /// Adds the factory to the world, or replaces the configuration of the one already there
    /// (requests still pending on the old transport are dropped).
    static DataSourceFactory& Install(engine::World& world, BackendConfig config);
    /// The world's factory; made with the shipped configuration when none was installed.
    static DataSourceFactory& Of(engine::World& world);

    /// The network source; none for any other type.
    static IDataSourceService* GetDataSource(engine::World& world, DataSourceType type = DEFAULT_TYPE) {
        return Of(world).GetSource(type);
    }
    IDataSourceService* GetSource(DataSourceType type = DEFAULT_TYPE);

    const BackendConfig& Config() const { return config; }
    rest::RestClient& Client() { return *client; }
    const rest::RestClient& Client() const { return *client; }

    void Dispatch(engine::World& world) override;

private:
    BackendConfig config;
    std::unique_ptr<rest::RestClient> client;
    std::unique_ptr<NetworkService> network;
};

}  // namespace tower
