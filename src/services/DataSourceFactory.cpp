/*
 * Builds the REST client and the network source on top of it, keeps one such pair per world, and
 * polls the client in the dispatch phase.
 */
#include "DataSourceFactory.h"

#include "CustomCertificateHandler.h"

namespace tower {

// The first initializer moves from the parameter, so the later ones read this->config, which
// relies on config being declared first.
DataSourceFactory::DataSourceFactory(BackendConfig config)
    : config(std::move(config)),
      client(std::make_unique<rest::RestClient>(
          CustomCertificateHandler(this->config.caFile, this->config.PUB_KEY).ToTlsOptions())),
      network(std::make_unique<NetworkService>(*client, this->config)) {}

DataSourceFactory& DataSourceFactory::Install(engine::World& world, BackendConfig config) {
    if (auto* existing = world.GetSystem<DataSourceFactory>()) {
        // The network source refers to the client that the next line destroys, so it goes first.
        existing->network.reset();
        existing->client = std::make_unique<rest::RestClient>(
            CustomCertificateHandler(config.caFile, config.PUB_KEY).ToTlsOptions());
        // Moved only now, because the TLS options above still read it.
        existing->config = std::move(config);
        existing->network = std::make_unique<NetworkService>(*existing->client, existing->config);
        return *existing;
    }
    return *world.AddSystem<DataSourceFactory>(std::move(config));
}

DataSourceFactory& DataSourceFactory::Of(engine::World& world) { return *world.GetOrAddSystem<DataSourceFactory>(); }

IDataSourceService* DataSourceFactory::GetSource(DataSourceType type) {
    return type == DataSourceType::Network ? network.get() : nullptr;
}

void DataSourceFactory::Dispatch(engine::World& /*world*/) { client->Poll(); }

}  // namespace tower
