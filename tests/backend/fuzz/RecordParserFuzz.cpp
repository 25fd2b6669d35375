// Fuzz entry for the record parsers: the backend's body reader for every record kind and the
// client's typed readers. Whatever the input, they must not crash, and what they accept must
// come out whole and read back the same.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "backend/RecordBody.h"
#include "backend/RecordKind.h"
#include "services/records/Access.h"
#include "services/records/Account.h"
#include "services/records/Device.h"
#include "services/records/GameRound.h"
#include "services/records/Media.h"
#include "services/records/Promotion.h"
#include "services/records/Statistic.h"

namespace {

// Traps instead of using assert, so a broken check stops the process in builds with NDEBUG too,
// and a fuzzer records the input as a crash.
void Require(bool condition) {
    if (!condition) __builtin_trap();
}

// Checks one accepted row against its kind: each column must be present with the JSON type its
// ColumnType calls for, so a missing or null value traps.
void CheckRow(const backend::RecordKind& kind, const engine::Json& row) {
    Require(row.is_object());
    for (const backend::Column& c : kind.columns) {
        const auto it = row.find(c.name);
        Require(it != row.end());
        switch (c.type) {
            case backend::ColumnType::Int: Require(it->is_number_integer()); break;
            case backend::ColumnType::Bool: Require(it->is_boolean()); break;
            case backend::ColumnType::Text: Require(it->is_string()); break;
        }
    }
    // dump() with default arguments throws on text that is not valid UTF-8, so a row accepted with
    // broken text ends the run here.
    const engine::Json shown = backend::PublicRecord(kind, row);
    (void)shown.dump();
}

// Input that does not parse is fine and returns early. Accepted input is compared from its first
// written form onwards, not with `text`, whose spacing or key order may differ.
template <class T>
void RoundTrip(std::string_view text) {
    auto value = engine::FromJson<T>(text);
    if (!value) return;
    const std::string written = engine::ToJson(*value);
    auto again = engine::FromJson<T>(written);
    Require(again.ok());
    Require(engine::ToJson(*again) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const backend::RecordKind* kind : backend::RecordKinds::All()) {
        // Fresh for each kind, so errors left by one kind cannot satisfy the check for the next.
        engine::Json errors;
        const auto row = backend::RowFromBody(*kind, text, errors);
        if (row) {
            CheckRow(*kind, *row);
        } else {
            // A refusal has to say why. The replace handler below keeps dump() from throwing
            // should an error hold bytes that are not UTF-8.
            Require(errors.is_object() && !errors.empty());
            (void)errors.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
        }
    }
    RoundTrip<tower::Access>(text);
    RoundTrip<tower::Account>(text);
    RoundTrip<tower::Device>(text);
    RoundTrip<tower::DeviceResponse>(text);
    RoundTrip<tower::GameRound>(text);
    RoundTrip<tower::GameRoundResponse>(text);
    RoundTrip<tower::Media>(text);
    RoundTrip<tower::Promotion>(text);
    RoundTrip<tower::PromotionResponse>(text);
    RoundTrip<tower::Statistic>(text);
    RoundTrip<tower::StatisticResponse>(text);
    return 0;
}
