#pragma once
// Stored files on the backend: uploads, their records and downloads.

#include <functional>

#include "platform/rest/Response.h"
#include "services/records/Media.h"
#include "services/records/MediaContext.h"
#include "services/records/MediaRequest.h"

namespace tower {

class IMediaService {
public:
    using Callback = std::function<void(const Media&)>;
    /// The answer (its body holds the file's raw bytes) and the caller's context.
    using DownloadCallback = std::function<void(const rest::Response* response, const MediaContext& context)>;

    virtual ~IMediaService() = default;
    virtual int CreateMedia(const MediaRequest& media, Callback callback) = 0;
    virtual void GetMedia(int mediaID, Callback callback) = 0;
    virtual void DownloadMedia(int mediaID, const MediaContext& context, DownloadCallback callback) = 0;
};

}  // namespace tower
