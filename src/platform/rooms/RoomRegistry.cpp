/*
 * Keeps the list of room servers in Redis as one set of addresses plus one expiring hash per
 * address. Publish writes both, Withdraw removes both, and LiveServers walks the set and reads
 * each hash, unlisting addresses whose hash is gone. All three get their connection from Context,
 * which reconnects when needed, and call Drop on a failure they detect, so the next call starts on
 * a fresh connection.
 */
#include "RoomRegistry.h"

#include <charconv>
#include <cmath>

#include "EnetHost.h"

namespace rooms {

namespace {

constexpr const char* kServerSet = "blocktower:rooms:servers";
constexpr const char* kWaitingPrefix = "waiting:";

std::string EntryKey(const std::string& address) { return std::string("blocktower:rooms:server:") + address; }

// Lets unique_ptr free hiredis replies, so the early returns below leak none.
struct ReplyDeleter {
    void operator()(redisReply* reply) const { freeReplyObject(reply); }
};
using Reply = std::unique_ptr<redisReply, ReplyDeleter>;

/// Runs one command given as separate arguments, so no value is ever parsed as part of it.
Reply Command(redisContext* context, const std::vector<std::string>& args) {
    // The pointers borrow from args, which outlives the call. Explicit lengths let a value hold
    // spaces or zero bytes. The result is null when the connection fails, so callers test it
    // before reading its type.
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    for (const auto& a : args) {
        argv.push_back(a.data());
        lengths.push_back(a.size());
    }
    return Reply(static_cast<redisReply*>(redisCommandArgv(context, static_cast<int>(argv.size()), argv.data(), lengths.data())));
}

size_t ToCount(const std::string& text) {
    // Stays 0 when the text does not start with a digit or the number overflows; "12x" gives 12.
    size_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

engine::Result<std::unique_ptr<RoomRegistry>> RoomRegistry::Connect(const std::string& url) {
    using R = engine::Result<std::unique_ptr<RoomRegistry>>;
    if (url.rfind("redis://", 0) != 0 && url.rfind("unix://", 0) != 0) {
        return R::Failure("RoomRegistry: expected redis://HOST:PORT or unix:///PATH, got " + url);
    }
    // The scheme is 8 characters long, so substr(8) leaves HOST:PORT. Context relies on this check
    // when it uses the parsed endpoint without testing it.
    if (url.rfind("redis://", 0) == 0 && !engine::ParseHostPort(url.substr(8))) {
        return R::Failure("RoomRegistry: bad address in " + url);
    }
    // The constructor is private, which rules out make_unique.
    std::unique_ptr<RoomRegistry> registry(new RoomRegistry(url));
    if (!registry->Context()) return R::Failure("RoomRegistry: cannot reach Redis at " + url);
    return registry;
}

redisContext* RoomRegistry::Context() {
    // hiredis keeps err set once a context has failed, so such a context cannot be used again and
    // is replaced below.
    if (context && context->err == 0) return context.get();
    constexpr timeval kTimeout{1, 0};
    redisContext* made = nullptr;
    if (url.rfind("unix://", 0) == 0) {
        made = redisConnectUnixWithTimeout(url.substr(7).c_str(), kTimeout);
    } else {
        const auto endpoint = engine::ParseHostPort(url.substr(8));
        made = redisConnectWithTimeout(endpoint->host.c_str(), endpoint->port, kTimeout);
    }
    // Takes ownership before the error check, because hiredis can return a context that failed to
    // connect and still has to be freed.
    context.reset(made);
    if (!made || made->err != 0) {
        context.reset();
        return nullptr;
    }
    // The timeout given at connect covers connecting; this one bounds the reads and writes of
    // later commands, so a silent Redis cannot block the caller for good.
    redisSetTimeout(made, kTimeout);
    return made;
}

engine::Status RoomRegistry::Publish(const ServerEntry& entry, double ttlSeconds) {
    redisContext* c = Context();
    if (!c) return engine::Status::Failure("RoomRegistry::Publish(): Redis cannot be reached at " + url);
    const std::string key = EntryKey(entry.address);
    std::vector<std::string> fields{"HSET", key, "rooms", std::to_string(entry.rooms), "players",
                                    std::to_string(entry.players), "capacity", std::to_string(entry.capacity)};
    for (const auto& [version, count] : entry.waitingRooms) {
        fields.push_back(kWaitingPrefix + version);
        fields.push_back(std::to_string(count));
    }
    // Rounded up, so a small positive time does not become 0, at which PEXPIRE would delete the
    // key: 0.0004 s is 0.4 ms and becomes 1.
    const std::string ttlMs = std::to_string(static_cast<long long>(std::ceil(ttlSeconds * 1000.0)));
    // One transaction: versions no longer waiting go with the old entry, and it never lacks its expiry.
    const std::vector<std::vector<std::string>> commands = {
        {"MULTI"}, {"DEL", key}, fields, {"PEXPIRE", key, ttlMs}, {"SADD", kServerSet, entry.address}, {"EXEC"}};
    for (const auto& command : commands) {
        const Reply reply = Command(c, command);
        if (!reply || reply->type == REDIS_REPLY_ERROR) {
            // Copied before Drop, which frees the context that errstr belongs to. Dropping the
            // connection also makes Redis discard a transaction left open halfway.
            const std::string why = reply ? std::string(reply->str, reply->len) : std::string(c->errstr);
            Drop();
            return engine::Status::Failure("RoomRegistry::Publish(): " + why);
        }
    }
    return {};
}

engine::Status RoomRegistry::Withdraw(const std::string& address) {
    redisContext* c = Context();
    if (!c) return engine::Status::Failure("RoomRegistry::Withdraw(): Redis cannot be reached at " + url);
    const Reply removed = Command(c, {"DEL", EntryKey(address)});
    const Reply unlisted = Command(c, {"SREM", kServerSet, address});
    // Only a missing reply counts as failure. Withdrawing an address that is not listed succeeds,
    // since DEL and SREM then just answer 0.
    if (!removed || !unlisted) {
        Drop();
        return engine::Status::Failure("RoomRegistry::Withdraw(): lost the connection to Redis");
    }
    return {};
}

engine::Result<std::vector<ServerEntry>> RoomRegistry::LiveServers() {
    using R = engine::Result<std::vector<ServerEntry>>;
    redisContext* c = Context();
    if (!c) return R::Failure("RoomRegistry::LiveServers(): Redis cannot be reached at " + url);
    const Reply members = Command(c, {"SMEMBERS", kServerSet});
    if (!members || members->type != REDIS_REPLY_ARRAY) {
        Drop();
        return R::Failure("RoomRegistry::LiveServers(): cannot read the server list");
    }
    std::vector<ServerEntry> live;
    for (size_t i = 0; i < members->elements; ++i) {
        const std::string address(members->element[i]->str, members->element[i]->len);
        const Reply fields = Command(c, {"HGETALL", EntryKey(address)});
        // One unreadable entry fails the whole call, so a caller never takes a partial list for
        // the full one.
        if (!fields || fields->type != REDIS_REPLY_ARRAY) {
            Drop();
            return R::Failure("RoomRegistry::LiveServers(): cannot read " + address);
        }
        if (fields->elements == 0) {
            // Expired: its heartbeat stopped. Unlisted so the list does not grow with the dead.
            Command(c, {"SREM", kServerSet, address});
            continue;
        }
        ServerEntry entry;
        entry.address = address;
        // HGETALL answers names and values in turn, hence steps of two; f + 1 keeps the value
        // index inside the array.
        for (size_t f = 0; f + 1 < fields->elements; f += 2) {
            const std::string name(fields->element[f]->str, fields->element[f]->len);
            const std::string value(fields->element[f + 1]->str, fields->element[f + 1]->len);
            if (name == "rooms") entry.rooms = ToCount(value);
            if (name == "players") entry.players = ToCount(value);
            if (name == "capacity") entry.capacity = ToCount(value);
            // The prefix has 8 characters, so "waiting:1.2" counts for version "1.2". Field names
            // not known here are passed over.
            if (name.rfind(kWaitingPrefix, 0) == 0) entry.waitingRooms[name.substr(8)] = static_cast<int>(ToCount(value));
        }
        live.push_back(std::move(entry));
    }
    return live;
}

}  // namespace rooms
