#pragma once
// Network identity of a game object: view id, owner, remote calls by method name, ownership
// transfer, and the observed components whose state the owner syncs to the other copies.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "Observable.h"
#include "Protocol.h"
#include "RpcArgs.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace rooms {

class Client;
class Player;

/// What the components of a networked object learn when it is created through the network.
struct InstantiateInfo {
    Player* sender = nullptr;  ///< the creator
    int viewId = 0;
    const Value* data = nullptr;  ///< instantiation data
};

/// Implemented by components that want to hear that their object came from the network.
class NetworkInstantiateTarget {
public:
    virtual ~NetworkInstantiateTarget() = default;
    virtual void OnNetworkInstantiate(const InstantiateInfo& info) = 0;
};

class NetworkView final : public engine::Component {
public:
    int ViewId() const { return viewId; }
    /// For objects placed in the scene: a fixed id below kViewIdsPerActor, set before Awake.
    void SetSceneViewId(int id);
    bool IsSceneView() const { return viewId > 0 && viewId < kViewIdsPerActor; }
    /// 0 while the master client controls it (scene objects, or the owner left).
    int OwnerActorNr() const { return ownerActor; }
    int CreatorActorNr() const { return creatorActor; }
    Player* Owner() const;
    /// This copy is the local client's to drive.
    bool IsMine() const;
    int Group() const { return group; }
    const Value& InstantiationData() const { return instantiationData; }

    /// Calls a registered method on the copies: All runs it here at once and sends it to the
    /// others, Others only sends, MasterClient runs it on the master client's copy.
    template <class... Args>
    void RPC(std::string_view method, RpcTarget target, const Args&... args) {
        RpcWithArguments(method, target, Array{ArgCodec<std::decay_t<const Args>>::To(args)...});
    }
    void RpcWithArguments(std::string_view method, RpcTarget target, Array arguments);

    /// The argument types are given, e.g. RegisterMethod<Player*>("SetPlayer", lambda).
    template <class... Args>
    void RegisterMethod(std::string name, std::type_identity_t<std::function<void(Args...)>> method) {
        methods[std::move(name)] = [this, method = std::move(method)](const Array& args) {
            return Call<Args...>(method, args, std::index_sequence_for<Args...>{});
        };
    }
    template <class C, class... Args>
    void RegisterMethod(std::string name, C* object, void (C::*method)(Args...)) {
        RegisterMethod<Args...>(std::move(name), std::function<void(Args...)>([object, method](Args... args) {
                                    (object->*method)(std::forward<Args>(args)...);
                                }));
    }
    bool HasMethod(std::string_view name) const { return methods.find(name) != methods.end(); }

    /// Gives the object to another actor (the owner or the master client may).
    void TransferOwnership(int actorNumber);
    void TransferOwnership(const Player* player);
    /// Takes the object over for the local player.
    void RequestOwnership();

    /// Syncs `component`'s state (it must implement Observable) while both live.
    void Observe(engine::Component* component);

    void Awake() override;
    void OnDestroy() override;

private:
    friend class Client;
    struct ObservedEntry {
        engine::Ref<engine::Component> component;
        Observable* observable = nullptr;
    };

    template <class... Args, size_t... I>
    bool Call(const std::function<void(Args...)>& method, [[maybe_unused]] const Array& args, std::index_sequence<I...>) {
        if (args.size() != sizeof...(Args)) return false;
        [[maybe_unused]] const Client* lookup = client;
        std::tuple<std::optional<std::decay_t<Args>>...> converted{
            ArgCodec<std::decay_t<Args>>::From(args[I], lookup)...};
        if (!(std::get<I>(converted).has_value() && ...)) return false;
        method(std::move(*std::get<I>(converted))...);
        return true;
    }
    Client* FindClient() const;
    void InvokeRpc(const std::string& method, const Array& args, int sender);
    void SetOwner(int actor);
    /// Owner side: the state of every observed component, or nil when none has news.
    Value CollectState(bool& reliable);
    void ApplyState(const Value& state, double receiveTime, bool snap);

    mutable Client* client = nullptr;
    int viewId = 0;
    int ownerActor = 0;
    int creatorActor = 0;
    int group = 0;
    Value instantiationData;
    std::map<std::string, std::function<bool(const Array&)>, std::less<>> methods;
    std::vector<ObservedEntry> observed;
    std::int64_t sendSequence = 0;
    std::int64_t receivedSequence = -1;
    bool wasMine = false;
};

}  // namespace rooms
