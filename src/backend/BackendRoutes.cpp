/*
 * Answers the REST requests of the backend: handlers check the input, call the record store or the
 * media folder, and write JSON or file bytes into the response. Register binds URL patterns to
 * them, and the RecordKind passed along lets the same create, find, update and list code serve
 * several tables. Store results have two levels: a failed result becomes a 500, while in Create,
 * Find and Update an empty value inside a good one means a taken key (400) or an unknown id (404).
 * Handlers that write also invalidate the list cache, which List reads and fills.
 */
#include "BackendRoutes.h"

#include <cctype>
#include <charconv>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "ListAnswer.h"
#include "PictureType.h"
#include "RecordBody.h"
#include "platform/engine/log/Log.h"
#include "services/records/RecordTimestamp.h"

namespace backend {

using engine::Json;
using http::Request;
using http::Response;

namespace {

// Invalid UTF-8 inside a string is written as U+FFFD instead of making dump throw, so odd text in
// a record or an error message still gives an answer. The indent of -1 keeps the JSON on one line.
void SendJson(Response& res, int status, const Json& body) {
    res.status = status;
    res.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json");
}

void SendDetail(Response& res, int status, const std::string& detail) { SendJson(res, status, Json{{"detail", detail}}); }

// The field name is the key and the message sits in a list, for example {"upload": ["No file was
// submitted."]}.
void SendFieldError(Response& res, const std::string& field, const std::string& error) {
    SendJson(res, 400, Json{{field, Json::array({error})}});
}

// The storage error itself goes to the log only; the client gets a fixed text.
void SendStoreFailure(Response& res, const std::string& error) {
    engine::LogError("BackendRoutes: storage failed: {0}", error);
    SendDetail(res, 500, "Storage failure.");
}

/// A non-negative decimal that fits a record's int.
std::optional<long long> ParseId(const std::string& text) {
    // 2147483647 has ten digits, so longer text cannot fit, not even with leading zeros. Ten
    // characters cannot overflow the long long either, which leaves the range check below to
    // decide.
    if (text.empty() || text.size() > 10) return std::nullopt;
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12a" yields 12 with end before
    // the "a" and is refused. It also reads a minus sign, hence the test for negative values.
    // "2147483648" parses but is above the int limit.
    if (ec != std::errc() || end != text.data() + text.size() || value < 0 ||
        value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return value;
}

// Strips one minus sign and lets ParseId judge the rest: "-5" becomes 5, then -5. "--5" fails
// because ParseId refuses the remaining "-5". The lowest value accepted is -2147483647.
std::optional<long long> ParseInt(const std::string& text) {
    if (!text.empty() && text[0] == '-') {
        auto magnitude = ParseId(text.substr(1));
        if (!magnitude) return std::nullopt;
        return -*magnitude;
    }
    return ParseId(text);
}

// Other spellings, such as "TRUE" or an empty text, give nullopt, which List answers with a 400
// instead of reading them as false.
std::optional<bool> ParseBool(const std::string& text) {
    if (text == "true" || text == "True" || text == "1") return true;
    if (text == "false" || text == "False" || text == "0") return false;
    return std::nullopt;
}

// Uses the JSON writer as the validator: dump without an error handler throws on invalid UTF-8,
// unlike the replacing call in SendJson.
bool IsUtf8(const std::string& text) {
    try {
        (void)Json(text).dump();
        return true;
    } catch (const Json::exception&) {
        return false;
    }
}

std::string EncodeQueryValue(const std::string& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // The bytes must be unsigned: a negative char would be undefined for isalnum and would index
    // outside hex. A space (0x20) becomes "%20", and a two-byte letter becomes two escapes.
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string PageUrl(const Request& req, int page) {
    std::string query;
    for (const auto& [key, value] : req.params) {
        if (key == "page") continue;
        query += EncodeQueryValue(key) + "=" + EncodeQueryValue(value) + "&";
    }
    query += "page=" + std::to_string(page);
    std::string host = req.get_header_value("Host");
    if (host.empty()) host = "localhost";
    // Removes the whole run of leading slashes and puts one back, so a request for "//gameround/"
    // still gets links with a single slash.
    return "https://" + host + "/" + req.path.substr(req.path.find_first_not_of('/')) + "?" + query;
}

// Builds a pattern that accepts one or more leading slashes, so "/access/5" and "//access/5" reach
// the same handler.
std::string Leading(const char* path) { return std::string("/+") + path; }

}  // namespace

// The handlers stored in the table keep this object's address and a reference to the kind, so both
// must outlive the table's use. The filters are copied into the handler because the vector passed
// to list is gone once Register returns.
void BackendRoutes::Register(http::RouteTable& server) const {
    const auto create = [this](const RecordKind& kind) {
        return [this, &kind](const Request& req, Response& res) { Create(kind, req, res); };
    };
    const auto find = [this](const RecordKind& kind) {
        return [this, &kind](const Request& req, Response& res) { Find(kind, req, res); };
    };
    const auto update = [this](const RecordKind& kind) {
        return [this, &kind](const Request& req, Response& res) { Update(kind, req, res); };
    };
    const auto list = [this](const RecordKind& kind, std::vector<Filter> filters) {
        return [this, &kind, filters](const Request& req, Response& res) { List(kind, filters, req, res); };
    };

    // Reads that never wait are answered on the I/O thread that read them; downloads read whole
    // files and stay on the handler threads, as every write does.
    const http::Runs reads = store.QuickReads() ? http::Runs::OnIoThread : http::Runs::OnHandlerThreads;
    const RecordKind& access = RecordKinds::Access();
    const RecordKind& accounts = RecordKinds::Account();
    const RecordKind& devices = RecordKinds::Device();
    const RecordKind& rounds = RecordKinds::GameRound();
    const RecordKind& mediaKind = RecordKinds::Media();
    const RecordKind& promotions = RecordKinds::Promotion();
    const RecordKind& statistics = RecordKinds::Statistic();

    // The group ([^/]+) takes exactly one path segment, which Find and Update read as matches[1].
    // It accepts any text; ParseId decides later whether it is an id.
    server.Post(Leading("access/"), create(access));
    server.Get(Leading("access/([^/]+)"), find(access), reads);
    server.Put(Leading("access/([^/]+)/"), update(access));

    server.Post(Leading("accounts/"), create(accounts));
    server.Get(Leading("accounts/([^/]+)"), find(accounts), reads);
    server.Put(Leading("accounts/([^/]+)/"), update(accounts));

    server.Post(Leading("tessarodevices/"), create(devices));
    server.Get(Leading("tessarodevices/"), list(devices, {{"UUID", ColumnType::Text}}), reads);
    server.Get(Leading("tessarodevices/([^/]+)"), find(devices), reads);
    server.Put(Leading("tessarodevices/([^/]+)/"), update(devices));

    server.Post(Leading("gameround/"), create(rounds));
    server.Get(Leading("gameround/"), list(rounds, {{"account_id", ColumnType::Int}}), reads);

    server.Get(Leading("media/([^/]+)"), find(mediaKind), reads);

    server.Get(Leading("promotions/"),
               list(promotions, {{"valid", ColumnType::Bool}, {"type_id", ColumnType::Int}}), reads);
    server.Get(Leading("promotions/([^/]+)/"), find(promotions), reads);

    server.Post(Leading("statistics/"), create(statistics));
    server.Get(Leading("statistics/"),
               list(statistics, {{"account_id", ColumnType::Int}, {"type_id", ColumnType::Int}}), reads);
    server.Put(Leading("statistics/([^/]+)/"), update(statistics));

    // Uploads carry their own body limit because pictures may be larger than JSON bodies. Media
    // records have no plain POST route: over HTTP they are created here, together with their file.
    server.Post(Leading("uploads/"), [this](const Request& req, Response& res) { Upload(req, res); },
                options.maxUploadBytes);
    server.Get(Leading("downloads/"), [this](const Request& req, Response& res) { Download(req, res); });
    server.Get(R"(/+health/?)", [this](const Request& req, Response& res) { Health(req, res); }, reads);
}

void BackendRoutes::Create(const RecordKind& kind, const Request& req, Response& res) const {
    if (req.body.size() > options.maxJsonBytes) return SendDetail(res, 413, "Request body too large.");
    Json errors;
    auto row = RowFromRequestBody(kind, req.body, errors);
    if (!row) return SendJson(res, 400, errors);
    // Kinds whose key is chosen by the client must bring one of at least 1, so 0 and negative keys
    // never reach the store.
    if (kind.clientKey && (*row)[kind.key].get<long long>() < 1) {
        return SendFieldError(res, kind.key, "Ensure this value is greater than or equal to 1.");
    }
    auto stored = store.Create(kind, *row);
    // Runs before the result is looked at, so the cached lists are dropped even when the store
    // reports a failure.
    lists.Invalidate();
    if (!stored) return SendStoreFailure(res, stored.error());
    if (!*stored) return SendFieldError(res, kind.key, std::string("A record with this ") + kind.key + " already exists.");
    SendJson(res, 201, PublicRecord(kind, **stored));
}

void BackendRoutes::Find(const RecordKind& kind, const Request& req, Response& res) const {
    const auto id = ParseId(req.matches[1]);
    if (!id) return SendDetail(res, 400, "The id must be a non-negative whole number.");
    auto row = store.Find(kind, *id);
    if (!row) return SendStoreFailure(res, row.error());
    if (!*row) return SendDetail(res, 404, "Not found.");
    SendJson(res, 200, PublicRecord(kind, **row));
}

void BackendRoutes::Update(const RecordKind& kind, const Request& req, Response& res) const {
    const auto id = ParseId(req.matches[1]);
    if (!id) return SendDetail(res, 400, "The id must be a non-negative whole number.");
    if (req.body.size() > options.maxJsonBytes) return SendDetail(res, 413, "Request body too large.");
    // The stored row is needed for its internal columns below, and an unknown id is answered
    // before the body is parsed.
    auto previous = store.Find(kind, *id);
    if (!previous) return SendStoreFailure(res, previous.error());
    if (!*previous) return SendDetail(res, 404, "Not found.");
    Json errors;
    auto row = RowFromRequestBody(kind, req.body, errors);
    if (!row) return SendJson(res, 400, errors);
    for (const Column& c : kind.columns) {
        // Internal columns come from the stored row, so whatever the body holds for them cannot
        // change them.
        if (c.internal) (*row)[c.name] = (**previous)[c.name];
    }
    auto stored = store.Update(kind, *id, *row);
    lists.Invalidate();
    if (!stored) return SendStoreFailure(res, stored.error());
    // The record was there a moment ago, but it can be gone by the time of the update, so the
    // empty case is checked again.
    if (!*stored) return SendDetail(res, 404, "Not found.");
    SendJson(res, 200, PublicRecord(kind, **stored));
}

void BackendRoutes::List(const RecordKind& kind, const std::vector<Filter>& filters, const Request& req,
                         Response& res) const {
    // The host is part of the key because the next and previous links contain it; the same target
    // asked through another host needs another answer.
    const std::string cacheKey = req.get_header_value("Host") + " " + req.target;
    if (auto cached = lists.Find(cacheKey)) {
        res.status = 200;
        res.set_content(*cached, "application/json");
        return;
    }
    // Taken before the store is read and handed to lists.Store with the answer. Read afterwards,
    // it could label old rows with the generation of a write that came in between.
    const std::uint64_t generation = lists.Generation();
    ListQuery query;
    query.pageSize = options.pageSize;
    if (req.has_param("page")) {
        const auto page = ParseId(req.get_param_value("page"));
        if (!page || *page < 1) return SendDetail(res, 404, "Invalid page.");
        // ParseId has already capped the value at the int maximum, so the cast loses nothing.
        query.page = static_cast<int>(*page);
    }
    for (const Filter& f : filters) {
        // Only the filters given in Register become conditions; a missing one leaves the list
        // unrestricted by that column, and an unknown parameter is never used as a column name.
        if (!req.has_param(f.param)) continue;
        const std::string text = req.get_param_value(f.param);
        if (f.type == ColumnType::Text) {
            query.equals.emplace_back(f.param, text);
        } else if (f.type == ColumnType::Bool) {
            const auto value = ParseBool(text);
            if (!value) return SendFieldError(res, f.param, "Must be a valid boolean.");
            query.equals.emplace_back(f.param, *value);
        } else {
            const auto value = ParseInt(text);
            if (!value) return SendFieldError(res, f.param, "A valid integer is required.");
            query.equals.emplace_back(f.param, *value);
        }
    }
    auto result = store.List(kind, query);
    if (!result) return SendStoreFailure(res, result.error());
    // Counts the rows on earlier pages: page 3 with 100 per page gives 200. The cast comes before
    // the multiplication so that a huge page number does not overflow int.
    const long long shown = static_cast<long long>(query.page - 1) * query.pageSize;
    // Page 1 of an empty list is a valid, empty answer; a later page that starts at or past the
    // total is not.
    if (query.page > 1 && shown >= result->total) return SendDetail(res, 404, "Invalid page.");
    // With 250 records and 100 per page, page 2 ends at 200 and gets a next link, while page 3
    // ends at 250 and gets null.
    const Json next = shown + static_cast<long long>(result->rows.size()) < result->total
                          ? Json(PageUrl(req, query.page + 1))
                          : Json();
    const Json previous = query.page > 1 ? Json(PageUrl(req, query.page - 1)) : Json();
    res.status = 200;
    res.set_content(ListAnswerText(kind, result->total, next, previous, result->rows), "application/json");
    // Errors return earlier, so only complete 200 answers are cached.
    lists.Store(cacheKey, generation, res.body);
}

void BackendRoutes::Upload(const Request& req, Response& res) const {
    if (!req.is_multipart_form_data()) return SendDetail(res, 400, "Expected a multipart/form-data body.");
    if (!req.has_file("upload")) return SendFieldError(res, "upload", "No file was submitted.");
    const http::MultipartFormData upload = req.get_file_value("upload");
    if (upload.filename.empty()) return SendFieldError(res, "upload", "No file was submitted.");
    long long typeId = 0;
    // The other form fields are read as multipart parts too, hence has_file for a plain number. A
    // missing type_id means 0.
    if (req.has_file("type_id")) {
        const auto value = ParseInt(req.get_file_value("type_id").content);
        if (!value) return SendFieldError(res, "type_id", "A valid integer is required.");
        typeId = *value;
    }
    const std::string path = req.has_file("path") ? req.get_file_value("path").content : std::string();
    if (path.size() > 255) return SendFieldError(res, "path", "Ensure this field has no more than 255 characters.");
    if (!IsUtf8(path)) return SendFieldError(res, "path", "Not a valid string.");

    // Only pictures the game shows are kept, judged by their bytes: a declared type is the
    // sender's claim, and anything else served from here would run on the backend's origin.
    const std::optional<PictureType> picture = SniffPicture(upload.content);
    if (!picture) return SendFieldError(res, "upload", "Upload a valid image: PNG or JPEG.");
    const std::string contentType(picture->contentType);
    // The file is saved before the record, because the record needs the name that Save returns.
    auto name = media.Save(upload.content, picture->extension);
    if (!name) return SendStoreFailure(res, name.error());

    Json row = Json::object();
    row["media_id"] = 0;
    row["type_id"] = typeId;
    row["path"] = path;
    // That name goes into both data and file_name, and Download opens the file by file_name. The
    // sender's own filename is only tested for being empty and is not kept.
    row["data"] = *name;
    row["created_time"] = tower::RecordTimestampNow();
    row["file_name"] = *name;
    row["content_type"] = contentType;
    row["size"] = static_cast<long long>(upload.content.size());
    auto stored = store.Create(RecordKinds::Media(), row);
    lists.Invalidate();
    // Without a record nothing would refer to the saved file, so it is removed again.
    if (!stored || !*stored) {
        media.Remove(*name);
        return SendStoreFailure(res, stored ? "no record" : stored.error());
    }
    SendJson(res, 201, PublicRecord(RecordKinds::Media(), **stored));
}

void BackendRoutes::Download(const Request& req, Response& res) const {
    if (!req.has_param("media_id")) return SendFieldError(res, "media_id", "This parameter is required.");
    const auto id = ParseId(req.get_param_value("media_id"));
    if (!id) return SendFieldError(res, "media_id", "A valid integer is required.");
    auto row = store.Find(RecordKinds::Media(), *id);
    if (!row) return SendStoreFailure(res, row.error());
    if (!*row) return SendDetail(res, 404, "Not found.");
    auto bytes = media.Load((**row)["file_name"].get<std::string>());
    // A record whose file cannot be loaded looks to the client like an unknown id; only the log
    // tells the two apart.
    if (!bytes) {
        engine::LogError("BackendRoutes: media {0} has no file: {1}", *id, bytes.error());
        return SendDetail(res, 404, "Not found.");
    }
    // Served as what the bytes are, never as a type stored with them, and never rendered.
    const std::optional<PictureType> picture = SniffPicture(*bytes);
    res.status = 200;
    // nosniff keeps browsers from guessing another type, and attachment makes them save the file.
    // Media 12 holding a PNG is named after its id and detected extension; unrecognized bytes get
    // "bin" and a generic type.
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("Content-Disposition", "attachment; filename=\"media-" + std::to_string(*id) + "." +
                                              std::string(picture ? picture->extension : "bin") + "\"");
    res.set_content(std::move(*bytes), picture ? std::string(picture->contentType) : "application/octet-stream");
}

void BackendRoutes::Health(const Request&, Response& res) const {
    // Listing a single record makes the store do real work, so a broken store turns the health
    // answer into a 500.
    ListQuery probe;
    probe.pageSize = 1;
    if (auto r = store.List(RecordKinds::Access(), probe); !r) return SendStoreFailure(res, r.error());
    // Without a connections callback the field is null rather than missing.
    SendJson(res, 200, Json{{"status", "ok"}, {"store", "ok"}, {"connections", connections ? connections() : Json()}});
}

}  // namespace backend
