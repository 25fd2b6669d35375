/*
 * Loads the level list, fills one picture slot per level and records new levels. Awake requests
 * the list; the answer reaches OnGetGameRound, which fills a slot from disk or starts a download
 * whose result comes back through the media event to OnDownloadMediaFile. gameRounds and
 * textureCache share their indexes, so one level number addresses both. Recording is a chain of
 * callbacks: photo, PNG upload, OnUploadMedia, CreateGameRound and finally the OnGameRoundRecorded
 * event.
 */
#include "GameRoundMgr.h"

#include "FileUtil.h"
#include "LevelCamera.h"
#include "MediaMgr.h"
#include "TextureUtil.h"
#include "layout/LevelRecorder.h"
#include "platform/engine/core/SceneInstances.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/core/World.h"
#include "platform/engine/device/DataFolder.h"
#include "platform/engine/io/Files.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/picture/PictureCodec.h"
#include "services/DataSourceFactory.h"
#include "services/records/RecordTimestamp.h"

namespace tower {

GameRoundMgr* GameRoundMgr::Instance(const engine::World& world) {
    return engine::SceneInstances::Get<GameRoundMgr>(world);
}

void GameRoundMgr::Awake() {
    engine::SceneInstances::Register(this);
    if (!gameRounds) LoadGameRounds();
}

void GameRoundMgr::Start() {
    const std::filesystem::path folder = dataFolder.empty() ? engine::ResolveDataFolder() : dataFolder;
    // Ends in a slash because OnGetGameRound appends the file name by plain string concatenation.
    textureFilePath = folder.string() + "/textures/";
    MediaMgr::Instance(GetWorld()).onMediaLoaded.Add(this, &GameRoundMgr::OnDownloadMediaFile);
    subscribed = true;
}

void GameRoundMgr::OnDestroy() {
    // The flag is set in Start, so a component destroyed before Start has no handler to remove and
    // leaves MediaMgr alone.
    if (subscribed) MediaMgr::Instance(GetWorld()).onMediaLoaded.Remove(this, &GameRoundMgr::OnDownloadMediaFile);
}

int GameRoundMgr::TotalLevels() {
    if (!gameRounds) {
        LoadGameRounds();
        return 0;
    }
    return static_cast<int>(gameRounds->size());
}

void GameRoundMgr::LoadGameRounds() {
    // The callback holds a Ref and tests it, so an answer that arrives after this component is
    // gone is dropped.
    DataSourceFactory::GetDataSource(GetWorld())->GetGameRoundService()->GetGameRound(
        0, [self = engine::Ref<GameRoundMgr>(this)](const std::vector<GameRound>& rounds) {
            if (self) self->OnGetGameRound(rounds);
        });
}

const GameRound* GameRoundMgr::GetGameRound(int level) const {
    // Levels count from zero: with 3 rounds loaded, 0 to 2 give a record and 3 gives null. The
    // pointer refers into gameRounds, so it must not be kept across a reload of the list.
    if (!gameRounds || level < 0 || level >= static_cast<int>(gameRounds->size())) return nullptr;
    return &(*gameRounds)[static_cast<size_t>(level)];
}

std::shared_ptr<const engine::Picture> GameRoundMgr::GetRoundTexture(int index) const {
    if (index < 0 || index >= static_cast<int>(textureCache.size())) return nullptr;
    return textureCache[static_cast<size_t>(index)];
}

void GameRoundMgr::OnGetGameRound(const std::vector<GameRound>& rounds) {
    // An empty answer leaves an earlier list and its pictures in place; if there was none,
    // gameRounds stays unset and TotalLevels asks again.
    if (rounds.empty()) {
        engine::LogError("OnGetGameRound(): No game round records received from server.");
        return;
    }
    gameRounds = rounds;
    // Sized before any download starts, since OnDownloadMediaFile drops results whose index falls
    // outside the cache. Pictures from an earlier list leave the cache here, but callers still
    // holding a shared_ptr keep theirs.
    textureCache.assign(rounds.size(), nullptr);
    TextureUtil& textures = TextureUtil::Instance(GetWorld());
    for (size_t index = 0; index < rounds.size(); ++index) {
        const GameRound& round = rounds[index];
        // Files are named by round id, not by list position, so a reordered list still finds its
        // pictures: round_id 7 is 7.png.
        const std::string fileName = std::to_string(round.round_id) + ".png";
        const std::filesystem::path cached = textureFilePath + fileName;
        std::error_code error;
        // With the error_code overload a failed lookup gives false instead of throwing, and the
        // level is then downloaded.
        if (std::filesystem::is_regular_file(cached, error)) {
            auto bytes = engine::ReadFileBytes(cached);
            if (!bytes) {
                engine::LogError("OnGetGameRound(): cannot read {0}: {1}", cached.string(), bytes.error());
                continue;
            }
            auto picture = textures.CreateTextureFromData(*bytes);
            if (!picture) {
                engine::LogError("OnGetGameRound(): cannot decode {0}: {1}", cached.string(), picture.error());
                continue;
            }
            textureCache[index] = std::make_shared<const engine::Picture>(std::move(*picture));
            continue;
        }
        MediaContext context;
        // The index comes back with the finished download and tells OnDownloadMediaFile which slot
        // to fill.
        context.index = static_cast<int>(index);
        context.gameRound = round;
        context.fileName = fileName;
        MediaMgr::Instance(GetWorld()).DownloadMediaFile(round.media_id, context);
    }
}

void GameRoundMgr::OnDownloadMediaFile(const engine::Bytes* data, const MediaContext& context) {
    if (!data) {
        engine::LogWarning("Downloaded media file is null");
        return;
    }
    if (context.index < 0 || context.index >= static_cast<int>(textureCache.size())) {
        engine::LogWarning("OnDownloadMediaFile(): no level #{0} for {1}", context.index, context.fileName);
        return;
    }
    auto picture = TextureUtil::Instance(GetWorld()).CreateTextureFromData(*data);
    if (picture) {
        textureCache[static_cast<size_t>(context.index)] = std::make_shared<const engine::Picture>(std::move(*picture));
    } else {
        engine::LogError("OnDownloadMediaFile(): cannot decode {0}: {1}", context.fileName, picture.error());
    }
    // The write is scheduled rather than done inside the event handler, so the bytes and the name
    // are copied into the lambda; data and context are only borrowed for this call.
    GetWorld().After(this, 0.0f, [this, bytes = *data, fileName = context.fileName] { SaveToCache(bytes, fileName); });
}

void GameRoundMgr::SaveToCache(const engine::Bytes& data, const std::string& fileName) const {
    if (!FileUtil::CreateFolder(textureFilePath)) return;
    const std::filesystem::path file = std::filesystem::path(textureFilePath) / fileName;
    if (auto written = engine::WriteFileAtomic(file, data); !written) {
        engine::LogError("SaveToCache(): cannot write {0}: {1}", file.string(), written.error());
    }
}

void GameRoundMgr::RecordGameRound(LevelCamera* levelCamera) {
    if (!levelCamera) {
        engine::LogError("RecordGameRound(): no level camera");
        return;
    }
    auto photo = levelCamera->TakeAPhoto();
    if (!photo) return;
    auto png = engine::EncodePng(photo->picture);
    if (!png) {
        engine::LogError("RecordGameRound(): {0}", png.error());
        return;
    }
    MediaMgr::Instance(GetWorld()).UploadMediaFile(photo->name + ".png", "0", *png,
                                                   [self = engine::Ref<GameRoundMgr>(this)](const Media& media) {
                                                       if (self) self->OnUploadMedia(media);
                                                   });
}

void GameRoundMgr::OnUploadMedia(const Media& media) {
    // An id of 0 counts as no stored picture, so the chain stops here and no round is created.
    if (media.media_id == 0) return;
    CreateGameRound(media);
}

void GameRoundMgr::CreateGameRound(const Media& media) {
    const std::string layout = LevelRecorder::RecordText(GetWorld());
    const GameRound round{0, 0, media.media_id, true, "0", layout, RecordTimestampNow()};
    // A recording that stopped at an earlier step never gets here, so it raises no
    // OnGameRoundRecorded.
    DataSourceFactory::GetDataSource(GetWorld())->GetGameRoundService()->CreateGameRound(
        round, [self = engine::Ref<GameRoundMgr>(this)](const GameRound& created) {
            if (self) self->OnGameRoundRecorded.Invoke(created);
        });
}

}  // namespace tower
