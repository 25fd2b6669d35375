#pragma once
// Loads the shipped levels into the database: each "<name>.json" layout of the folder with
// its "<name>.png" picture becomes a media record and a shared game round of account 0.

#include <filesystem>

#include "MediaFolder.h"
#include "RecordStore.h"

namespace backend {

class LevelSeeder {
public:
    LevelSeeder(RecordStore& store, const MediaFolder& media) : store(store), media(media) {}

    /// Adds each shipped level that is not stored yet as a shared round of account 0 (so a start
    /// that stopped half way through seeding finishes the job); returns the levels added.
    engine::Result<int> SeedMissing(const std::filesystem::path& levelsDir) const;

private:
    engine::Result<bool> IsSeeded(const std::filesystem::path& layoutFile) const;
    engine::Status SeedLevel(const std::filesystem::path& layoutFile) const;

    RecordStore& store;
    const MediaFolder& media;
};

}  // namespace backend
