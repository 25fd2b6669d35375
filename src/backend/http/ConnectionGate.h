#pragma once
// Admits connections up to a total and a number per client address; safe from any thread.

#include <cstddef>
#include <map>
#include <mutex>
#include <string>

namespace backend::http {

enum class Admission { Admitted, OverTotal, OverAddress };

class ConnectionGate {
public:
    ConnectionGate(std::size_t total, std::size_t perAddress) : total(total), perAddress(perAddress) {}

    /// Counts the connection in when it fits; each admitted one is released exactly once.
    Admission Admit(const std::string& address);
    void Release(const std::string& address);
    std::size_t Open() const;
    std::size_t Total() const { return total; }

private:
    const std::size_t total;
    const std::size_t perAddress;
    mutable std::mutex mutex;
    std::map<std::string, std::size_t> byAddress;
    std::size_t open = 0;
};

}  // namespace backend::http
