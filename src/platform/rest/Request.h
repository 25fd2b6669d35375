#pragma once
// One HTTP request as the REST client sends it, with its retry and time-out options.

#include <functional>
#include <string>
#include <vector>

namespace rest {

enum class Method { Get, Post, Put };

const char* MethodName(Method method);

/// One section of a multipart/form-data body: a text field, or a file when fileName is set.
struct FormSection {
    std::string name;
    std::string value;        ///< the text, or the file's bytes
    std::string fileName;     ///< empty for a text field
    std::string contentType;  ///< of a file section; empty lets the transport choose
};

/// Called before each retry is sent: retry number (1, 2, ...), HTTP status of the failed
/// attempt (0 when the transport failed) and the error's text.
using RetryCallback = std::function<void(int retry, long status, const std::string& error)>;

struct RequestOptions {
    double timeoutSeconds = 0.0;     ///< 0: as long as the transport allows
    int retryCount = 0;              ///< retries after the first attempt
    double retryDelaySeconds = 0.0;  ///< wait before each retry
    RetryCallback onRetry;
    bool debugLog = false;           ///< log URL, method, status, answer, retries and errors
};

struct Request {
    Method method = Method::Get;
    std::string url;
    std::string body;                ///< sent when form is empty (POST, PUT)
    std::string contentType = "application/json";
    std::vector<FormSection> form;   ///< multipart body; replaces body when not empty
    RequestOptions options;
};

}  // namespace rest
