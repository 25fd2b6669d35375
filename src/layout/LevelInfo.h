#pragma once
// A tower layout: the pieces of one level in placement order, blocks first, then the target.
// Stored as JSON text in a game round's `info` field.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/io/Result.h"
#include "platform/engine/json/Json.h"
#include "platform/engine/math/Vector3.h"

namespace tower {

struct Item {
    int id = 0;            ///< identity of the recorded object; the loader ignores it
    std::string name;      ///< the recorded object's name; the loader ignores it
    std::string type;      ///< template the loader creates the piece from
    engine::Vector3 pos;   ///< world position, metres
    engine::Vector3 rot;   ///< world rotation, Euler degrees (z, then x, then y)
};
ENGINE_JSON_RECORD(Item, id, name, type, pos, rot)

struct LevelInfo {
    std::vector<Item> items;

    /// The layout's JSON text, indented.
    std::string ToString() const;
    /// Reads a layout; keys in any order, missing keys stay zero or empty.
    static engine::Result<LevelInfo> Parse(std::string_view text);
};
ENGINE_JSON_RECORD(LevelInfo, items)

}  // namespace tower
