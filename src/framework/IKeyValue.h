#pragma once
// An entry of a keyed table: anything that exposes its key.

#include <string>

namespace TelvarEngine {

class IKeyValue {
public:
    virtual ~IKeyValue() = default;
    virtual const std::string& Key() const = 0;

protected:
    IKeyValue() = default;
    IKeyValue(const IKeyValue&) = default;
    IKeyValue& operator=(const IKeyValue&) = default;
};

}  // namespace TelvarEngine
