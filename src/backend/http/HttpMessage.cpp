/*
 * Turns the raw text of a request into the fields a route reads, and gives requests and responses
 * their lookups over those fields. The session calls ParseTarget() before it looks for a route,
 * and ParseMultipartForm() after the body is read, since that one needs both the Content-Type
 * header and the body. Header names compare without regard to case, while query parameter and form
 * part names compare exactly. Lookups that find nothing return an empty value rather than fail.
 */
#include "HttpMessage.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace backend::http {

namespace {

// The sizes are compared first, so std::equal never reads past the end of `b`.
bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower() is undefined for a negative char, which a byte above 0x7F may be, hence
               // the casts.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool StartsWithText(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

// Gives -1 for anything but a hex digit, which lets DecodeUrl() tell a broken escape from a digit
// of 0.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

/// The value of `key` in a header like `form-data; name="a"; filename="b"`; empty when absent.
std::string HeaderParameter(std::string_view header, std::string_view key) {
    std::size_t at = 0;
    while (at < header.size()) {
        std::size_t end = at;
        bool quoted = false;
        // A semicolon inside quotes does not end the part: `name="a;b"` stays whole.
        while (end < header.size() && (quoted || header[end] != ';')) {
            if (header[end] == '"') quoted = !quoted;
            ++end;
        }
        const std::string_view part = Trim(header.substr(at, end - at));
        const auto equals = part.find('=');
        if (equals != std::string_view::npos && SameText(Trim(part.substr(0, equals)), key)) {
            std::string_view value = Trim(part.substr(equals + 1));
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
            return std::string(value);
        }
        at = end + 1;
    }
    return {};
}

}  // namespace

std::string Request::get_header_value(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (SameText(key, name)) return value;
    }
    return {};
}

std::string Request::get_param_value(const std::string& name) const {
    const auto it = params.find(name);
    return it != params.end() ? it->second : std::string();
}

bool Request::is_multipart_form_data() const {
    return StartsWithText(get_header_value("Content-Type"), "multipart/form-data");
}

MultipartFormData Request::get_file_value(const std::string& name) const {
    const auto it = files.find(name);
    return it != files.end() ? it->second : MultipartFormData{};
}

void Response::set_content(std::string content, std::string contentType) {
    body = std::move(content);
    set_header("Content-Type", std::move(contentType));
}

// Replaces the first header of that name whatever its case, keeping the old spelling, so setting a
// header twice leaves one and not two.
void Response::set_header(std::string name, std::string value) {
    for (auto& [key, existing] : headers) {
        if (SameText(key, name)) {
            existing = std::move(value);
            return;
        }
    }
    headers.emplace_back(std::move(name), std::move(value));
}

std::string Response::ContentType() const {
    for (const auto& [key, value] : headers) {
        if (SameText(key, "Content-Type")) return value;
    }
    return {};
}

std::string DecodeUrl(const std::string& text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Needs two characters after the percent sign: `%41` becomes `A` (4 * 16 + 1 = 65), while
        // `%4` at the end or `%zz` is kept as written.
        if (c == '%' && i + 2 < text.size()) {
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += plusIsSpace && c == '+' ? ' ' : c;
    }
    return out;
}

void ParseTarget(Request& request) {
    const auto question = request.target.find('?');
    // A plus sign stays a plus sign in the path; without a `?`, substr() takes the whole target.
    request.path = DecodeUrl(request.target.substr(0, question), false);
    request.params.clear();
    if (question == std::string::npos) return;
    const std::string_view query = std::string_view(request.target).substr(question + 1);
    std::size_t at = 0;
    // `a=1&&b` gives a with 1, skips the empty pair, then gives b with an empty value. Pairs are
    // cut before decoding, so an escaped `%26` or `%3D` stays inside its key or value.
    while (at <= query.size()) {
        const auto amp = std::min(query.find('&', at), query.size());
        const std::string_view pair = query.substr(at, amp - at);
        if (!pair.empty()) {
            const auto equals = pair.find('=');
            const std::string key(pair.substr(0, equals));
            const std::string value(equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1));
            request.params.emplace(DecodeUrl(key, true), DecodeUrl(value, true));
        }
        at = amp + 1;
    }
}

// Walks the body part by part, with `at` just behind a delimiter at the top of each round. On
// false, parts read before the bad one are already in `files`, so the caller must not go on with
// the request; the session answers 400.
bool ParseMultipartForm(Request& request) {
    const std::string boundary = HeaderParameter(request.get_header_value("Content-Type"), "boundary");
    if (boundary.empty() || boundary.size() > 200) return false;
    const std::string_view body = request.body;
    const std::string delimiter = "--" + boundary;
    std::size_t at = body.find(delimiter);
    if (at == std::string_view::npos) return false;
    at += delimiter.size();
    while (true) {
        if (body.substr(at, 2) == "--") return true;  // the closing delimiter
        if (body.substr(at, 2) != "\r\n") return false;
        at += 2;
        const auto headersEnd = body.find("\r\n\r\n", at);
        if (headersEnd == std::string_view::npos) return false;
        MultipartFormData part;
        std::size_t line = at;
        while (line < headersEnd) {
            const auto lineEnd = std::min(body.find("\r\n", line), headersEnd);
            const std::string_view header = body.substr(line, lineEnd - line);
            const auto colon = header.find(':');
            if (colon != std::string_view::npos) {
                const std::string_view name = Trim(header.substr(0, colon));
                const std::string_view value = Trim(header.substr(colon + 1));
                if (SameText(name, "Content-Disposition")) {
                    if (!StartsWithText(value, "form-data")) return false;
                    part.name = HeaderParameter(value, "name");
                    part.filename = HeaderParameter(value, "filename");
                } else if (SameText(name, "Content-Type")) {
                    part.content_type = std::string(value);
                }
            }
            line = lineEnd + 2;
        }
        const std::size_t contentStart = headersEnd + 4;
        // The line break before a delimiter belongs to the delimiter, so it is left out of the
        // content; for empty content the match is right at contentStart.
        const auto next = body.find("\r\n" + delimiter, contentStart);
        if (next == std::string_view::npos) return false;
        part.content = std::string(body.substr(contentStart, next - contentStart));
        if (part.name.empty()) return false;
        // The key needs a string of its own, as the part is moved into the map by the same call.
        std::string name = part.name;
        request.files.emplace(std::move(name), std::move(part));
        at = next + 2 + delimiter.size();
    }
}

}  // namespace backend::http
