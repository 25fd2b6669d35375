/*
 * Loads level files from a folder into the database as shared game rounds of account 0, each with
 * its picture as a media record. SeedMissing lists the layouts, asks IsSeeded about each and calls
 * SeedLevel for those not yet stored, all inside one exclusive section of the store. Running it
 * again therefore adds only what is missing.
 */
#include "LevelSeeder.h"

#include <algorithm>
#include <vector>

#include "platform/engine/io/Files.h"
#include "platform/engine/log/Log.h"
#include "services/records/RecordTimestamp.h"

namespace backend {

using engine::Json;

engine::Result<int> LevelSeeder::SeedMissing(const std::filesystem::path& levelsDir) const {
    using R = engine::Result<int>;
    std::error_code ec;
    std::vector<std::filesystem::path> layouts;
    // A folder that cannot be opened sets ec and yields no entries, so the error is checked after
    // the loop.
    for (const auto& entry : std::filesystem::directory_iterator(levelsDir, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") layouts.push_back(entry.path());
    }
    if (ec) return R::Failure("SeedMissing(): cannot list " + levelsDir.string() + ": " + ec.message());
    // Directory order is unspecified; sorting by path makes the levels get stored in the same
    // order everywhere.
    std::sort(layouts.begin(), layouts.end());

    int seeded = 0;
    // Backends that share a database and start together must not each add the missing levels.
    auto done = store.Exclusively([&]() -> engine::Status {
        for (const auto& layout : layouts) {
            auto present = IsSeeded(layout);
            // A failed lookup ends the whole run, while a level that fails to load is only logged
            // and skipped, so one bad file does not hold back the others.
            if (!present) return engine::Status::Failure("SeedMissing(): " + present.error());
            if (*present) continue;
            if (auto s = SeedLevel(layout); !s) {
                engine::LogError("SeedMissing(): skipped {0}: {1}", layout.string(), s.error());
                continue;
            }
            ++seeded;
        }
        return {};
    });
    if (!done) return R::Failure(done.error());
    if (seeded > 0) engine::Log("SeedMissing(): {0} levels from {1}", seeded, levelsDir.string());
    return seeded;
}

// A level is recognized by the exact text of its layout, not by its file name: a renamed file
// counts as present, and an edited one is seeded as a new level beside the old.
engine::Result<bool> LevelSeeder::IsSeeded(const std::filesystem::path& layoutFile) const {
    auto text = engine::ReadFileText(layoutFile);
    if (!text) return false;  // SeedLevel reports it
    ListQuery query;
    query.equals = {{"account_id", 0}, {"info", *text}};
    // One row is enough, because the answer comes from the total.
    query.pageSize = 1;
    auto found = store.List(RecordKinds::GameRound(), query);
    if (!found) return engine::Result<bool>::Failure(found.error());
    return found->total > 0;
}

engine::Status LevelSeeder::SeedLevel(const std::filesystem::path& layoutFile) const {
    auto text = engine::ReadFileText(layoutFile);
    if (!text) return engine::Status::Failure(text.error());
    auto layout = engine::ParseJson(*text);
    if (!layout) return engine::Status::Failure("bad layout: " + layout.error());
    // The layout is checked before anything is saved, so a bad file leaves neither picture nor
    // record behind.
    if (!layout->is_object() || !layout->contains("items") || !(*layout)["items"].is_array()) {
        return engine::Status::Failure("the layout has no \"items\" list");
    }
    std::filesystem::path picture = layoutFile;
    // The picture lies beside the layout under the same name: "a.json" needs "a.png", and without
    // it the level is skipped.
    picture.replace_extension(".png");
    auto bytes = engine::ReadFileText(picture);
    if (!bytes) return engine::Status::Failure(bytes.error());

    auto name = media.Save(*bytes, "png");
    if (!name) return engine::Status::Failure(name.error());
    const std::string now = tower::RecordTimestampNow();
    Json mediaRow{{"media_id", 0},        {"type_id", 0},          {"path", "0"},
                  {"data", *name},        {"created_time", now},   {"file_name", *name},
                  {"content_type", "image/png"}, {"size", static_cast<long long>(bytes->size())}};
    auto storedMedia = store.Create(RecordKinds::Media(), mediaRow);
    if (!storedMedia || !*storedMedia) {
        // Takes back the saved picture, which no record would point to.
        media.Remove(*name);
        return engine::Status::Failure(storedMedia ? "no media record" : storedMedia.error());
    }
    // The round links to the id in the stored media record, not to the 0 passed in above. The
    // layout text is stored unchanged in info, which is what IsSeeded compares on the next run.
    Json round{{"round_id", 0},  {"account_id", 0}, {"media_id", (**storedMedia)["media_id"]},
               {"shared", true}, {"usage", "0"},    {"info", *text},
               {"created_time", now}};
    auto storedRound = store.Create(RecordKinds::GameRound(), round);
    if (!storedRound) return engine::Status::Failure(storedRound.error());
    return {};
}

}  // namespace backend
