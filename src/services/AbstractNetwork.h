#pragma once
// Base of the backend clients: the base URL, the transport, and the client's own certificate
// handler; sends one request per operation and reports failures in the log.

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "CustomCertificateHandler.h"
#include "platform/engine/log/Log.h"
#include "platform/rest/RestClient.h"

namespace tower {

class AbstractNetwork {
public:
    enum class FailureLog { Information, Error };

    AbstractNetwork(rest::RestClient& client, std::string address, CustomCertificateHandler certificateHandler)
        : address(std::move(address)), client(client), certificateHandler(std::move(certificateHandler)) {}
    virtual ~AbstractNetwork() = default;

    /// The backend base URL; ends with a slash.
    const std::string address;

    const CustomCertificateHandler& CertificateHandler() const { return certificateHandler; }

    /// Writes a failure's text at the operation's level.
    static void LogFailure(FailureLog level, const std::string& operation, const std::string& message);

protected:
    /// Sends the request and hands the parsed answer to onSuccess (when set). A failure, or an
    /// exception thrown by onSuccess, is logged at `level`.
    template <class T>
    void Send(rest::Request request, std::string operation, FailureLog level,
              std::function<void(const T&)> onSuccess) {
        auto promise = client.SendJson<T>(std::move(request));
        promise
            .Then([onSuccess = std::move(onSuccess)](const T& answer) {
                if (onSuccess) onSuccess(answer);
            })
            .Catch([operation = std::move(operation), level](const rest::RequestError& error) {
                LogFailure(level, operation, error.message);
            });
    }

    rest::RestClient& Client() { return client; }

private:
    rest::RestClient& client;
    CustomCertificateHandler certificateHandler;
};

}  // namespace tower
