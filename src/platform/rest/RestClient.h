#pragma once
// The REST transport: one libcurl multi handle, driven by Poll() from the frame loop. Requests
// return promises that Poll() resolves or rejects, so every callback runs on the polling thread.
// A request fails on a transport error (a refused certificate included), on status >= 400, and
// when its answer does not parse; it is then retried as its options say.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Promise.h"
#include "Request.h"
#include "Response.h"
#include "TlsOptions.h"
#include "platform/engine/json/Json.h"

namespace rest {

class RestClient {
public:
    using Clock = std::chrono::steady_clock;

    explicit RestClient(TlsOptions tls = {});
    ~RestClient();
    RestClient(const RestClient&) = delete;
    RestClient& operator=(const RestClient&) = delete;

    /// Raw answer; fails only on transport errors and status >= 400.
    Promise<Response> Send(Request request);
    /// The answer parsed as T (unknown keys ignored, missing keys left empty), or as engine::Json.
    template <class T>
    Promise<T> SendJson(Request request);

    Promise<Response> Get(std::string url, RequestOptions options = {});
    template <class T>
    Promise<T> GetJson(std::string url, RequestOptions options = {}) {
        return SendJson<T>(MakeRequest(Method::Get, std::move(url), {}, std::move(options)));
    }
    /// POST or PUT of a record as compact JSON, answer parsed as Answer.
    template <class Answer, class Body>
    Promise<Answer> SendRecord(Method method, std::string url, const Body& body, RequestOptions options = {}) {
        return SendJson<Answer>(MakeRequest(method, std::move(url), engine::ToJson(body), std::move(options)));
    }
    Promise<Response> PostForm(std::string url, std::vector<FormSection> form, RequestOptions options = {});

    /// Starts due retries, advances transfers and settles finished requests. Never blocks.
    void Poll();
    /// Waits up to maxSeconds for network activity or a due retry, then polls.
    void Wait(double maxSeconds);
    /// Requests not yet settled, waiting retries included.
    int PendingCount() const;

    /// Percent-encodes a query value.
    static std::string Escape(std::string_view text);

private:
    /// Empty when the answer is accepted, else why not.
    using AnswerCheck = std::function<std::string(const Response&)>;
    struct Transfer;

    static Request MakeRequest(Method method, std::string url, std::string body, RequestOptions options);
    void Start(Request request, AnswerCheck check, std::function<void(Response)> resolve,
               std::function<void(RequestError)> reject);
    bool Launch(Transfer& transfer);
    void Finish(Transfer* transfer, int curlCode);

    TlsOptions tls;
    void* multi = nullptr;  // CURLM*
    std::vector<std::unique_ptr<Transfer>> transfers;
    std::vector<std::function<void()>> settled;  // run after curl's bookkeeping is done
};

template <class T>
Promise<T> RestClient::SendJson(Request request) {
    Promise<T> promise;
    auto parsed = std::make_shared<T>();
    Start(
        std::move(request),
        [parsed](const Response& response) -> std::string {
            if constexpr (std::is_same_v<T, engine::Json>) {
                auto value = engine::ParseJson(response.body);
                if (!value) return "cannot parse the answer: " + value.error();
                *parsed = std::move(*value);
            } else {
                auto value = engine::FromJson<T>(response.body);
                if (!value) return "cannot parse the answer: " + value.error();
                *parsed = std::move(*value);
            }
            return {};
        },
        [promise, parsed](Response) mutable { promise.Resolve(std::move(*parsed)); },
        [promise](RequestError error) mutable { promise.Reject(std::move(error)); });
    return promise;
}

}  // namespace rest
