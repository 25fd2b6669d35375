#pragma once
// Drives a RestClient from a World's frame loop: its callbacks run in the dispatch phase.

#include "RestClient.h"
#include "platform/engine/core/WorldSystem.h"

namespace rest {

class RestSystem : public engine::WorldSystem {
public:
    explicit RestSystem(TlsOptions tls = {}) : client(std::move(tls)) {}

    RestClient& Client() { return client; }
    void Dispatch(engine::World& /*world*/) override { client.Poll(); }

private:
    RestClient client;
};

}  // namespace rest
