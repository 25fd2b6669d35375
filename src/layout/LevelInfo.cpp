#include "LevelInfo.h"

namespace tower {

std::string LevelInfo::ToString() const { return engine::ToJson(*this, 4); }

engine::Result<LevelInfo> LevelInfo::Parse(std::string_view text) { return engine::FromJson<LevelInfo>(text); }

}  // namespace tower
