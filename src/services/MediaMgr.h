#pragma once
// The thin layer between the level manager and the media client; one per world.

#include <string>

#include "platform/engine/core/Event.h"
#include "platform/engine/core/World.h"
#include "platform/engine/core/WorldSystem.h"
#include "platform/engine/io/Files.h"
#include "services/IMediaService.h"

namespace tower {

class MediaMgr final : public engine::WorldSystem {
public:
    explicit MediaMgr(engine::World& world) : world(world) {}

    /// The world's media manager, made on first use.
    static MediaMgr& Instance(engine::World& world);

    /// Raised with the bytes of each downloaded file and its context.
    engine::Event<const engine::Bytes*, const MediaContext&> onMediaLoaded;

    /// Uploads a file as media type 0 under remote_path.
    void UploadMediaFile(const std::string& file_name, const std::string& remote_path, const engine::Bytes& data,
                         IMediaService::Callback callback);
    void DownloadMediaFile(int media_id, const MediaContext& context);
    void OnDownloadMedia(const rest::Response* response, const MediaContext& context);

private:
    engine::World& world;
};

}  // namespace tower
