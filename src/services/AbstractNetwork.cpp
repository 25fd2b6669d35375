/*
 * Formats a failure as "operation(): message" and picks the error or the plain log by its level.
 */
#include "AbstractNetwork.h"

namespace tower {

void AbstractNetwork::LogFailure(FailureLog level, const std::string& operation, const std::string& message) {
    if (level == FailureLog::Error) {
        engine::LogError("{0}(): {1}", operation, message);
    } else {
        engine::Log("{0}(): {1}", operation, message);
    }
}

}  // namespace tower
