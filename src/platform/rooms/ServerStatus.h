#pragma once
// The room server's figures for operators: rooms, peers and memory, as one log line.

#include <cstddef>
#include <string>

namespace rooms {

class ServerCore;

struct ServerStatus {
    size_t rooms = 0;
    size_t peers = 0;
    size_t heldBytes = 0;      ///< cached events and networked objects, as charged to the rooms' budgets
    size_t residentBytes = 0;  ///< the process's resident memory; 0 where it cannot be read
};

ServerStatus StatusOf(const ServerCore& core);
std::string Describe(const ServerStatus& status);
/// Resident memory of this process, from /proc; 0 where it cannot be read.
size_t ResidentBytes();

}  // namespace rooms
