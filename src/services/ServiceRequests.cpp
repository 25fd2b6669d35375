/*
 * Builds the backend requests as plain values and sends nothing itself. Each public function picks
 * a path, joins it to the base with Url and passes it, directly or through MakeRecord or MakeGet,
 * to Make, which fills in body and options. The functions keep no state between calls. How often a
 * request is retried, how long it may take and what is logged is decided here per operation,
 * through an Options value.
 */
#include "ServiceRequests.h"

#include <string_view>

#include <fmt/format.h>

#include "platform/engine/json/Json.h"
#include "platform/engine/log/Log.h"
#include "platform/rest/RestClient.h"

namespace tower {

namespace {

// The option sets below are written by position, so the field order matters: {5, 1.0, 0.0, true,
// true} means five retries, a delay of 1 second, a timeout value of 0, retry logging and debug
// logging. Inserting or swapping a field silently changes those sets.
struct Options {
    int retries = 0;
    double delay = 0.0;
    double timeout = 0.0;
    bool retryLog = false;
    bool debug = false;
};

/// `base` and `path` joined by exactly one slash, whether or not `base` ends with one.
std::string Url(std::string_view base, std::string_view path) {
    while (!base.empty() && base.back() == '/') base.remove_suffix(1);
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // Only the slashes at the joint are trimmed. "b//" and "/access/" become "b/access/", so a
    // slash that ends the path survives.
    std::string url;
    url.reserve(base.size() + 1 + path.size());
    url.append(base).append(1, '/').append(path);
    return url;
}

rest::Request Make(rest::Method method, std::string url, std::string body, const Options& o) {
    rest::Request request;
    request.method = method;
    request.url = std::move(url);
    request.body = std::move(body);
    request.contentType = "application/json";
    request.options.retryCount = o.retries;
    request.options.retryDelaySeconds = o.delay;
    request.options.timeoutSeconds = o.timeout;
    request.options.debugLog = o.debug;
    // Without retryLog the callback stays unset, so retries of such a request are not reported
    // through RetryLog.
    if (o.retryLog) request.options.onRetry = ServiceRequests::RetryLog();
    return request;
}

template <class Record>
rest::Request MakeRecord(rest::Method method, std::string url, const Record& record, const Options& o) {
    return Make(method, std::move(url), engine::ToJson(record), o);
}

rest::Request MakeGet(std::string url, const Options& o) { return Make(rest::Method::Get, std::move(url), {}, o); }

constexpr Options Plain{};
// Used for creating records with POST. It asks for no retries: repeating a POST whose answer was
// lost could store the record twice.
constexpr Options Debug{0, 0.0, 0.0, false, true};
constexpr Options FiveNow{5, 0.0, 0.0, false, false};

}  // namespace

rest::RetryCallback ServiceRequests::RetryLog() {
    // The lambda captures nothing, so a request can keep it without depending on the lifetime of
    // other objects.
    return [](int retry, long status, const std::string& error) {
        engine::Log("Retry #{0} Status {1}\nError: {2}", retry, status, error);
    };
}

rest::Request ServiceRequests::CreateAccess(const std::string& base, const Access& access) {
    return MakeRecord(rest::Method::Post, Url(base, "access/"), access, Debug);
}
rest::Request ServiceRequests::GetAccess(const std::string& base, int accountID) {
    return MakeGet(Url(base, fmt::format("access/{}", accountID)), Plain);
}
// The account ID goes into both the path and the JSON body. PUT sends the whole record, so fields
// the caller left at their defaults are sent too, and repeating the request sends the same values
// again.
rest::Request ServiceRequests::UpdateAccess(const std::string& base, const Access& access) {
    return MakeRecord(rest::Method::Put, Url(base, fmt::format("access/{}/", access.account_id)), access,
                      {5, 1.0, 0.0, true, true});
}

rest::Request ServiceRequests::CreateAccount(const std::string& base, const Account& account) {
    return MakeRecord(rest::Method::Post, Url(base, "accounts/"), account, Debug);
}
// Asks for one retry, where UpdateAccess and UpdateDevice ask for five.
rest::Request ServiceRequests::UpdateAccount(const std::string& base, const Account& account) {
    return MakeRecord(rest::Method::Put, Url(base, fmt::format("accounts/{}/", account.account_id)), account,
                      {1, 1.0, 0.0, true, true});
}
rest::Request ServiceRequests::GetAccount(const std::string& base, int accountID) {
    return MakeGet(Url(base, fmt::format("accounts/{}", accountID)), FiveNow);
}

rest::Request ServiceRequests::CreateDevice(const std::string& base, const Device& device) {
    return MakeRecord(rest::Method::Post, Url(base, "tessarodevices/"), device, Debug);
}
rest::Request ServiceRequests::UpdateDevice(const std::string& base, const Device& device) {
    return MakeRecord(rest::Method::Put, Url(base, fmt::format("tessarodevices/{}/", device.dev_id)), device,
                      {5, 1.0, 0.0, true, true});
}
rest::Request ServiceRequests::GetDevice(const std::string& base, const std::string& UUID) {
    // Only the serial is escaped, and only after the URL is joined. A space or "&" in it therefore
    // stays part of the value, while the "?" and "=" of the query keep their meaning.
    return MakeGet(Url(base, "tessarodevices/?UUID=") + rest::RestClient::Escape(UUID), Plain);
}
rest::Request ServiceRequests::GetDevice(const std::string& base, int deviceID) {
    return MakeGet(Url(base, fmt::format("tessarodevices/{}", deviceID)), Plain);
}

rest::Request ServiceRequests::CreateGameRound(const std::string& base, const GameRound& gameRound) {
    return MakeRecord(rest::Method::Post, Url(base, "gameround/"), gameRound, Debug);
}
rest::Request ServiceRequests::GetGameRound(const std::string& base, int accountID) {
    // Filters by account rather than by round_id, so ID 7 asks for "gameround/?account_id=7".
    return MakeGet(Url(base, fmt::format("gameround/?account_id={}", accountID)), FiveNow);
}

rest::Request ServiceRequests::CreateMedia(const std::string& base, const MediaRequest& media) {
    // The body stays empty because the content travels in the form parts. The 120-second timeout
    // leaves room for a large file.
    rest::Request request = Make(rest::Method::Post, Url(base, "uploads/"), {}, {0, 0.0, 120.0, false, true});
    // The byte range is copied with its full length, so zero bytes inside the picture are kept.
    // The file part is labelled image/png whatever the data holds. media_id and created_time are
    // not sent.
    request.form = {
        {"type_id", std::to_string(media.type_id), {}, {}},
        {"path", media.path, {}, {}},
        {"upload", std::string(media.data.begin(), media.data.end()), media.name, "image/png"},
    };
    return request;
}
rest::Request ServiceRequests::GetMedia(const std::string& base, int mediaID) {
    return MakeGet(Url(base, fmt::format("media/{}", mediaID)), FiveNow);
}
rest::Request ServiceRequests::DownloadMedia(const std::string& base, int mediaID) {
    // Delay and timeout are both 120 seconds, so five retries at that delay add 600 seconds of
    // waiting on top of the attempts themselves.
    return MakeGet(Url(base, fmt::format("downloads/?media_id={}", mediaID)), {5, 120.0, 120.0, true, false});
}

rest::Request ServiceRequests::GetPromotions(const std::string& base, int typeID) {
    return MakeGet(Url(base, fmt::format("promotions/?valid=true&&type_id={}", typeID)), FiveNow);
}
rest::Request ServiceRequests::GetPromotion(const std::string& base, int id) {
    return MakeGet(Url(base, fmt::format("promotions/{}/", id)), Plain);
}

rest::Request ServiceRequests::CreateStatistic(const std::string& base, const Statistic& statistic) {
    return MakeRecord(rest::Method::Post, Url(base, "statistics/"), statistic, Debug);
}
// The path needs stat_id, whereas GetStatistic filters by account ID. A caller that knows only the
// account must fetch the record first.
rest::Request ServiceRequests::UpdateStatistic(const std::string& base, const Statistic& statistic) {
    return MakeRecord(rest::Method::Put, Url(base, fmt::format("statistics/{}/", statistic.stat_id)), statistic,
                      {1, 1.0, 0.0, true, true});
}
rest::Request ServiceRequests::GetStatistic(const std::string& base, int accountID) {
    return MakeGet(Url(base, fmt::format("statistics/?account_id={}", accountID)), FiveNow);
}
rest::Request ServiceRequests::GetTopStatistics(const std::string& base) {
    // Asks for the first page only and names no sort order, so the ranking and the number of
    // entries are up to the backend.
    return MakeGet(Url(base, "statistics/?page=1"), FiveNow);
}

}  // namespace tower
