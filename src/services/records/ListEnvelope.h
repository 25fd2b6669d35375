#pragma once
// A page of a list answer as the backend writes it. Readers use the *Response records, which
// keep only "results".

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/json/Json.h"

namespace tower {

template <class T>
struct ListEnvelope {
    int count = 0;                    ///< records matching the query, over all pages
    std::optional<std::string> next;  ///< URL of the next page, null on the last
    std::optional<std::string> previous;
    std::vector<T> results;
};

template <class BasicJsonType, class T>
void to_json(BasicJsonType& j, const ListEnvelope<T>& page) {
    j = BasicJsonType::object();
    j["count"] = page.count;
    j["next"] = page.next ? BasicJsonType(*page.next) : BasicJsonType(nullptr);
    j["previous"] = page.previous ? BasicJsonType(*page.previous) : BasicJsonType(nullptr);
    j["results"] = page.results;
}

}  // namespace tower
