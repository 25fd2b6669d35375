#pragma once
// The shared levels: their list from the backend, their pictures from the cache folder or
// downloaded (and then cached), and the recording of a new level from a photo of the tower.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/io/Files.h"
#include "platform/engine/picture/Picture.h"
#include "services/records/GameRound.h"
#include "services/records/Media.h"
#include "services/records/MediaContext.h"

namespace tower {

class LevelCamera;

class GameRoundMgr final : public engine::Component {
public:
    static GameRoundMgr* Instance(const engine::World& world);

    /// The persistent data folder; empty: engine::ResolveDataFolder(). Set before Start.
    std::filesystem::path dataFolder;

    /// None until the list has arrived.
    std::optional<std::vector<GameRound>> gameRounds;
    /// One slot per loaded level; empty until its picture is loaded.
    std::vector<std::shared_ptr<const engine::Picture>> textureCache;
    /// The data folder followed by "/textures/".
    std::string textureFilePath;

    /// Number of loaded levels; while the list has not arrived, asks again and gives 0.
    int TotalLevels();
    /// Asks the backend for the rounds of account 0.
    void LoadGameRounds();
    /// None for an index outside the list or while it has not arrived.
    const GameRound* GetGameRound(int level) const;
    /// None outside the cache or while the picture is not loaded.
    std::shared_ptr<const engine::Picture> GetRoundTexture(int index) const;
    /// Photographs the tower, uploads the picture and creates a game round with the layout.
    void RecordGameRound(LevelCamera* levelCamera);
    /// A recorded level is stored on the backend (its record as the backend answered).
    engine::Event<const GameRound&> OnGameRoundRecorded;

    void OnGetGameRound(const std::vector<GameRound>& rounds);
    void OnDownloadMediaFile(const engine::Bytes* data, const MediaContext& context);
    void OnUploadMedia(const Media& media);
    void CreateGameRound(const Media& media);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SaveToCache(const engine::Bytes& data, const std::string& fileName) const;
    bool subscribed = false;
};

}  // namespace tower
