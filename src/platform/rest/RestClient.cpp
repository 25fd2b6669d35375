/*
 * Runs HTTP requests through one libcurl multi handle. Start() wraps a request in a Transfer and
 * Launch() puts it on the handle; Poll() relaunches transfers whose retry is due, lets curl
 * advance, and passes finished ones to Finish(), which chooses between success, another try and
 * failure. Outcomes are queued in settled, and Poll() runs that queue last, when the transfer list
 * is no longer being worked on. Nothing here locks, so one thread must both send and poll.
 */
#include "RestClient.h"

#include <curl/curl.h>

#include <algorithm>

#include "platform/engine/log/Log.h"

namespace rest {

namespace {

constexpr std::size_t loggedAnswerLength = 2000;
constexpr long MaxConnectionsPerHost = 6;
/// Seconds; below the keep-alive time-out of our backend (5 s) and of most servers.
constexpr long MaxIdleReuseSeconds = 2;

// curl calls this once per chunk, so the answer is built up by appending. Returning any number
// other than the bytes offered would make curl abort the transfer.
size_t AppendAnswer(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// Lengths are in bytes, and the dots come on top: with length 500, a text of 600 bytes comes back
// as 503.
std::string Shorten(std::string_view text, std::size_t length) {
    if (text.size() <= length) return std::string(text);
    return std::string(text.substr(0, length)) + "...";
}

}  // namespace

// One request through all its attempts. curl holds pointers into it (the answer, the error buffer,
// the body and the object itself), so it must not be copied and its address must not change; the
// unique_ptr in transfers keeps it in place when the vector grows.
struct RestClient::Transfer {
    Request request;
    AnswerCheck check;
    std::function<void(Response)> resolve;
    std::function<void(RequestError)> reject;

    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    std::string answer;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    int retries = 0;
    bool waiting = false;  // failed, waiting for its retry delay
    Clock::time_point due{};
    // Status and error of the attempt that failed, kept for onRetry and for a retry that cannot be
    // launched.
    long lastStatus = 0;
    std::string lastError;

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() { Release(); }

    // The easy handle goes first because it still refers to the form and the headers. It must
    // already be off the multi handle. Clearing the pointers makes a second call harmless, as when
    // the destructor follows Finish().
    void Release() {
        if (easy) curl_easy_cleanup(easy);
        if (mime) curl_mime_free(mime);
        if (headers) curl_slist_free_all(headers);
        easy = nullptr;
        mime = nullptr;
        headers = nullptr;
    }
};

RestClient::RestClient(TlsOptions tlsOptions) : tls(std::move(tlsOptions)) {
    curl_global_init(CURL_GLOBAL_DEFAULT);  // reference-counted by libcurl
    multi = curl_multi_init();
    // Requests past this many per host wait their turn instead of opening more connections.
    if (multi) curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, MaxConnectionsPerHost);
}

// Requests still under way are dropped without settling their promises. Easy handles must leave
// the multi handle before either is cleaned up.
RestClient::~RestClient() {
    for (auto& t : transfers) {
        if (t->easy) curl_multi_remove_handle(static_cast<CURLM*>(multi), t->easy);
    }
    transfers.clear();
    curl_multi_cleanup(static_cast<CURLM*>(multi));
    curl_global_cleanup();
}

Request RestClient::MakeRequest(Method method, std::string url, std::string body, RequestOptions options) {
    Request r;
    r.method = method;
    r.url = std::move(url);
    r.body = std::move(body);
    r.options = std::move(options);
    return r;
}

// The lambdas hold copies of the promise, so its state lives until the request settles even if the
// caller drops the returned one.
Promise<Response> RestClient::Send(Request request) {
    Promise<Response> promise;
    Start(
        std::move(request), [](const Response&) { return std::string(); },
        [promise](Response response) mutable { promise.Resolve(std::move(response)); },
        [promise](RequestError error) mutable { promise.Reject(std::move(error)); });
    return promise;
}

Promise<Response> RestClient::Get(std::string url, RequestOptions options) {
    return Send(MakeRequest(Method::Get, std::move(url), {}, std::move(options)));
}

Promise<Response> RestClient::PostForm(std::string url, std::vector<FormSection> form, RequestOptions options) {
    Request r = MakeRequest(Method::Post, std::move(url), {}, std::move(options));
    r.form = std::move(form);
    return Send(std::move(r));
}

void RestClient::Start(Request request, AnswerCheck check, std::function<void(Response)> resolve,
                       std::function<void(RequestError)> reject) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->check = std::move(check);
    transfer->resolve = std::move(resolve);
    transfer->reject = std::move(reject);
    // The transfer dies with this function on failure, so its reject callback moves into the
    // queue. A first launch that fails is not retried.
    if (!Launch(*transfer)) {
        // Settled in the next Poll(), like every other answer.
        settled.push_back([reject = std::move(transfer->reject), retries = transfer->retries]() mutable {
            reject(RequestError{0, "cannot start the transfer", retries, {}});
        });
        return;
    }
    transfers.push_back(std::move(transfer));
}

// Serves the first attempt and every retry, building a new easy handle from the stored request
// each time. On false the transfer is not on the multi handle, and the caller must report the
// failure.
bool RestClient::Launch(Transfer& t) {
    t.Release();
    t.answer.clear();
    t.errorBuffer[0] = '\0';
    t.easy = curl_easy_init();
    CURL* easy = t.easy;
    if (!easy) return false;
    const Request& r = t.request;

    curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    // Lets Poll() get from a finished easy handle back to its transfer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
    // Otherwise curl may use signals to time out name lookups, which does not suit a program with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
    // An idle connection is not reused once the server may have closed it.
    curl_easy_setopt(easy, CURLOPT_MAXAGE_CONN, MaxIdleReuseSeconds);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendAnswer);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t.answer);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!tls.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, tls.caFile.c_str());
    if (!tls.publicKeyPin.empty()) curl_easy_setopt(easy, CURLOPT_PINNEDPUBLICKEY, tls.publicKeyPin.c_str());
    if (r.options.timeoutSeconds > 0) {
        // curl takes whole milliseconds: 2.5 s becomes 2500, while anything under 1 ms becomes 0,
        // which means no limit.
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.options.timeoutSeconds * 1000.0));
    }

    // A header without a value removes the one curl would add itself. With "Expect: 100-continue",
    // a larger body could wait for the server's go-ahead first.
    t.headers = curl_slist_append(t.headers, "Expect:");
    if (r.method != Method::Get && !r.form.empty()) {
        t.mime = curl_mime_init(easy);
        for (const FormSection& s : r.form) {
            curl_mimepart* part = curl_mime_addpart(t.mime);
            curl_mime_name(part, s.name.c_str());
            // The size is passed along because file bytes may contain zeros; curl copies the data.
            curl_mime_data(part, s.value.data(), s.value.size());
            if (!s.fileName.empty()) curl_mime_filename(part, s.fileName.c_str());
            if (!s.contentType.empty()) curl_mime_type(part, s.contentType.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_MIMEPOST, t.mime);
    } else if (r.method != Method::Get) {
        t.headers = curl_slist_append(t.headers, ("Content-Type: " + r.contentType).c_str());
        // The explicit size lets the body contain zeros. curl does not copy POSTFIELDS, so the
        // request's body must stay unchanged until the attempt ends.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
    }
    // A PUT uses the POST set-up above and changes only the verb.
    if (r.method == Method::Put) curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers);

    if (r.options.debugLog) engine::Log("REST {0} {1}", MethodName(r.method), r.url);
    if (curl_multi_add_handle(static_cast<CURLM*>(multi), easy) != CURLM_OK) {
        t.Release();
        return false;
    }
    return true;
}

// Handles one completed attempt. The transfer either stays in the list waiting for its retry or is
// destroyed before this returns, so callers must not use the pointer afterwards.
void RestClient::Finish(Transfer* t, int curlCode) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi), t->easy);
    const Request& r = t->request;

    Response response;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &response.status);
    // This string belongs to the easy handle, so it is copied before Release().
    const char* contentType = nullptr;
    curl_easy_getinfo(t->easy, CURLINFO_CONTENT_TYPE, &contentType);
    if (contentType) response.contentType = contentType;
    response.body = std::move(t->answer);

    std::string error;
    // The first failure found decides: a transport error, then the status, then the check. A 404
    // with well-formed JSON therefore still fails, and the check sees only complete answers below
    // 400.
    if (curlCode != CURLE_OK) {
        error = curl_easy_strerror(static_cast<CURLcode>(curlCode));
        if (t->errorBuffer[0] != '\0') error += std::string(": ") + t->errorBuffer;
    } else if (response.status >= 400) {
        error = "HTTP " + std::to_string(response.status) + ": " + Shorten(response.body, 500);
    } else {
        error = t->check(response);
    }
    t->Release();

    if (r.options.debugLog) {
        engine::Log("REST {0} {1} -> {2}: {3}", MethodName(r.method), r.url, response.status,
                    Shorten(response.body, loggedAnswerLength));
    }

    if (error.empty()) {
        settled.push_back([resolve = std::move(t->resolve), response = std::move(response)]() mutable {
            resolve(std::move(response));
        });
    } else if (t->retries < r.options.retryCount) {
        if (r.options.debugLog) engine::Log("REST {0} {1} failed: {2}", MethodName(r.method), r.url, error);
        // retries counts those already started: with retryCount 2, failures at 0 and 1 wait here
        // and the one at 2 is final.
        t->waiting = true;
        t->lastStatus = response.status;
        t->lastError = std::move(error);
        t->due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                    std::chrono::duration<double>(std::max(0.0, r.options.retryDelaySeconds)));
        return;
    } else {
        if (r.options.debugLog) engine::Log("REST {0} {1} failed: {2}", MethodName(r.method), r.url, error);
        settled.push_back([reject = std::move(t->reject),
                           failure = RequestError{response.status, std::move(error), t->retries,
                                                  std::move(response.body)}]() mutable {
            reject(std::move(failure));
        });
    }
    // Destroys the transfer and the request that r refers to, so it has to come last.
    std::erase_if(transfers, [t](const std::unique_ptr<Transfer>& p) { return p.get() == t; });
}

void RestClient::Poll() {
    const auto now = Clock::now();
    // Collected first, because onRetry may start requests and a failed launch erases its transfer,
    // either of which would upset a loop over transfers.
    std::vector<Transfer*> due;
    for (auto& t : transfers) {
        if (t->waiting && t->due <= now) due.push_back(t.get());
    }
    for (Transfer* t : due) {
        t->waiting = false;
        ++t->retries;
        const Request& r = t->request;
        if (r.options.debugLog) engine::Log("REST {0} {1}: retry #{2}", MethodName(r.method), r.url, t->retries);
        if (r.options.onRetry) r.options.onRetry(t->retries, t->lastStatus, t->lastError);
        // A retry that cannot even start is final, whatever retries are left; it reports the
        // previous attempt's status and error.
        if (!Launch(*t)) {
            settled.push_back([reject = std::move(t->reject), failure = RequestError{t->lastStatus, t->lastError,
                                                                                     t->retries, {}}]() mutable {
                reject(std::move(failure));
            });
            std::erase_if(transfers, [t](const std::unique_ptr<Transfer>& p) { return p.get() == t; });
        }
    }

    auto* m = static_cast<CURLM*>(multi);
    int running = 0;
    curl_multi_perform(m, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(m, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // The message is no longer valid once Finish() removes the handle, so its contents are
        // read out before that.
        CURL* easy = msg->easy_handle;
        const CURLcode code = msg->data.result;
        Transfer* t = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &t);
        if (t) Finish(t, code);
    }

    // The queue is moved out so that callbacks can add to settled while this loop runs; what they
    // add is delivered by the next Poll().
    auto callbacks = std::move(settled);
    settled.clear();
    for (auto& callback : callbacks) callback();
}

void RestClient::Wait(double maxSeconds) {
    double wait = std::max(0.0, maxSeconds);
    const auto now = Clock::now();
    for (const auto& t : transfers) {
        // The nearest retry shortens the wait: with maxSeconds 1 and a retry due in 0.25 s, curl
        // waits 250 ms at most. An overdue retry gives a negative time, which is raised to 0
        // below.
        if (t->waiting) wait = std::min(wait, std::chrono::duration<double>(t->due - now).count());
    }
    const int ms = static_cast<int>(std::max(0.0, wait) * 1000.0);
    // Sleeps even when there are no transfers, so a loop around Wait() does not spin.
    curl_multi_poll(static_cast<CURLM*>(multi), nullptr, 0, ms, nullptr);
    Poll();
}

int RestClient::PendingCount() const { return static_cast<int>(transfers.size()); }

std::string RestClient::Escape(std::string_view text) {
    char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    // Failure gives an empty string, just as empty input would.
    if (!escaped) return {};
    std::string out(escaped);
    curl_free(escaped);
    return out;
}

}  // namespace rest
