/*
 * Passes uploads and downloads to the backend's media client and announces downloaded bytes
 * through onMediaLoaded. One manager per world is made on first use, so subscribers and requesters
 * share the same event.
 */
#include "MediaMgr.h"

#include "services/DataSourceFactory.h"
#include "services/records/MediaRequest.h"

namespace tower {

MediaMgr& MediaMgr::Instance(engine::World& world) {
    if (auto* existing = world.GetSystem<MediaMgr>()) return *existing;
    return *world.AddSystem<MediaMgr>(world);
}

void MediaMgr::UploadMediaFile(const std::string& file_name, const std::string& remote_path, const engine::Bytes& data,
                               IMediaService::Callback callback) {
    MediaRequest request;
    request.type_id = 0;
    request.name = file_name;
    request.path = remote_path;
    request.data = data;
    DataSourceFactory::GetDataSource(world)->GetMediaService()->CreateMedia(request, std::move(callback));
}

void MediaMgr::DownloadMediaFile(int media_id, const MediaContext& context) {
    // The manager lives as long as the world, whose transport holds the request.
    DataSourceFactory::GetDataSource(world)->GetMediaService()->DownloadMedia(
        media_id, context,
        [this](const rest::Response* response, const MediaContext& answered) { OnDownloadMedia(response, answered); });
}

void MediaMgr::OnDownloadMedia(const rest::Response* response, const MediaContext& context) {
    // Subscribers hear nothing of a download without a response.
    if (!response) return;
    const engine::Bytes bytes(response->body.begin(), response->body.end());
    // The bytes live only for this call, so a subscriber that needs them later has to copy them,
    // as GameRoundMgr does.
    onMediaLoaded.Invoke(&bytes, context);
}

}  // namespace tower
