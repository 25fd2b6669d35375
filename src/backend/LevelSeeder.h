#pragma once
// Loads the shipped levels into an empty database: each "<name>.json" layout of the folder with
// its "<name>.png" picture becomes a media record and a shared game round of account 0.

#include <filesystem>

#include "MediaFolder.h"
#include "RecordStore.h"

namespace backend {

class LevelSeeder {
public:
    LevelSeeder(RecordStore& store, const MediaFolder& media) : store(store), media(media) {}

    /// Seeds only when there are no game rounds and no media yet; returns the levels added.
    engine::Result<int> SeedIfEmpty(const std::filesystem::path& levelsDir) const;

private:
    engine::Status SeedLevel(const std::filesystem::path& layoutFile) const;

    RecordStore& store;
    const MediaFolder& media;
};

}  // namespace backend
