/*
 * Counts open connections in total and per address under one mutex, so that checking a limit and
 * taking a place are one step.
 */
#include "ConnectionGate.h"

namespace backend::http {

Admission ConnectionGate::Admit(const std::string& address) {
    const std::lock_guard lock(mutex);
    if (open >= total) return Admission::OverTotal;
    std::size_t& mine = byAddress[address];
    if (mine >= perAddress) return Admission::OverAddress;
    ++mine;
    ++open;
    return Admission::Admitted;
}

void ConnectionGate::Release(const std::string& address) {
    const std::lock_guard lock(mutex);
    const auto it = byAddress.find(address);
    if (it == byAddress.end() || it->second == 0) return;
    // Erasing at zero keeps the map to addresses that still have connections open.
    if (--it->second == 0) byAddress.erase(it);
    --open;
}

std::size_t ConnectionGate::Open() const {
    const std::lock_guard lock(mutex);
    return open;
}

}  // namespace backend::http
