#pragma once
// REST client of stored files: multipart uploads, media records, raw downloads.

#include "AbstractNetwork.h"
#include "IMediaService.h"

namespace tower {

class NetworkMediaService final : public AbstractNetwork, public IMediaService {
public:
    using AbstractNetwork::AbstractNetwork;

    int CreateMedia(const MediaRequest& media, Callback callback) override;
    void GetMedia(int mediaID, Callback callback) override;
    void DownloadMedia(int mediaID, const MediaContext& context, DownloadCallback callback) override;
};

}  // namespace tower
