#pragma once
// What a completed request gives back, and why a failed one failed.

#include <string>

namespace rest {

struct Response {
    long status = 0;
    std::string body;  ///< the raw bytes of the answer
    std::string contentType;
};

struct RequestError {
    long status = 0;      ///< HTTP status of the last attempt; 0 when the transport failed
    std::string message;
    int retries = 0;      ///< retries made before giving up
    std::string body;     ///< answer of the last attempt, when there was one
};

}  // namespace rest
