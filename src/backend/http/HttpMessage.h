#pragma once
// One parsed request and the answer a route fills in. The member names are the ones the routes
// were first written against, so a route reads the same whatever server carries it.

#include <cstddef>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace backend::http {

/// One part of a multipart/form-data body.
struct MultipartFormData {
    std::string name;
    std::string content;
    std::string filename;
    std::string content_type;
};

struct Request {
    std::string method;
    std::string target;  ///< as sent: path and query, undecoded
    std::string path;    ///< percent-decoded, without the query
    std::multimap<std::string, std::string> params;  ///< decoded query parameters
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::multimap<std::string, MultipartFormData> files;  ///< form parts by name, when the body is a form
    std::smatch matches;                                  ///< the route's captures over `path`

    /// First value of a header, case-insensitively; empty when absent.
    std::string get_header_value(const std::string& name) const;
    bool has_param(const std::string& name) const { return params.count(name) > 0; }
    std::string get_param_value(const std::string& name) const;
    bool is_multipart_form_data() const;
    bool has_file(const std::string& name) const { return files.count(name) > 0; }
    MultipartFormData get_file_value(const std::string& name) const;
};

struct Response {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;  ///< besides Content-Type and framing

    void set_content(std::string content, std::string contentType);
    void set_header(std::string name, std::string value);
    std::string ContentType() const;
};

/// Decodes %XX escapes; `plusIsSpace` for query strings.
std::string DecodeUrl(const std::string& text, bool plusIsSpace);

/// Splits a target into the decoded path and parameters.
void ParseTarget(Request& request);

/// Fills `files` from a multipart/form-data body; false when the form is malformed.
bool ParseMultipartForm(Request& request);

}  // namespace backend::http
