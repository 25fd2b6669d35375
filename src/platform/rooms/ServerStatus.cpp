/*
 * Gathers a room server's counts and memory figures into one snapshot and formats it as a log
 * line, dividing bytes by 1024 * 1024 for MiB.
 */
#include "ServerStatus.h"

#include <fmt/format.h>
#include <unistd.h>

#include <fstream>

#include "ServerCore.h"

namespace rooms {

ServerStatus StatusOf(const ServerCore& core) {
    return ServerStatus{core.RoomCount(), core.SessionCount(), core.HeldBytes(), ResidentBytes()};
}

std::string Describe(const ServerStatus& status) {
    constexpr double kMiB = 1024.0 * 1024.0;
    return fmt::format("{} rooms, {} peers, {:.1f} MiB held by rooms, {:.1f} MiB resident", status.rooms, status.peers,
                       static_cast<double>(status.heldBytes) / kMiB, static_cast<double>(status.residentBytes) / kMiB);
}

size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t total = 0;
    size_t resident = 0;
    if (!(statm >> total >> resident)) return 0;
    // statm counts in pages, so 2560 resident pages of 4096 bytes give 10485760 bytes, printed as
    // 10.0 MiB.
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace rooms
