/*
 * Uploads files, reads media records and downloads raw content. The first two go through the
 * inherited Send as Media records; the download uses the client directly and passes its response
 * on unparsed.
 */
#include "NetworkMediaService.h"

#include "ServiceRequests.h"

namespace tower {

int NetworkMediaService::CreateMedia(const MediaRequest& media, Callback callback) {
    Send<Media>(ServiceRequests::CreateMedia(address, media), "CreateMedia", FailureLog::Error, std::move(callback));
    return 0;
}

void NetworkMediaService::GetMedia(int mediaID, Callback callback) {
    Send<Media>(ServiceRequests::GetMedia(address, mediaID), "GetMedia", FailureLog::Information, std::move(callback));
}

// The context is copied into the success handler and returned with the response, so the caller can
// tell what the download was for. On failure the callback is not called; the error is only logged.
void NetworkMediaService::DownloadMedia(int mediaID, const MediaContext& context, DownloadCallback callback) {
    auto promise = Client().Send(ServiceRequests::DownloadMedia(address, mediaID));
    promise
        .Then([context, callback = std::move(callback)](const rest::Response& response) {
            engine::Log("DownloadMedia(): status {0}", response.status);
            if (callback) callback(&response, context);
        })
        .Catch([](const rest::RequestError& error) {
            LogFailure(FailureLog::Information, "DownloadMedia", error.message);
        });
}

}  // namespace tower
