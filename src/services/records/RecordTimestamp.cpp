/*
 * Turns an instant into record text by way of its broken-down time in the local zone, in whole
 * seconds.
 */
#include "RecordTimestamp.h"

#include <fmt/format.h>

namespace tower {

std::string FormatRecordTimestamp(const std::tm& local) {
    // std::tm counts years from 1900 and months from 0, so 121 and 2 give "2021-03".
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}Z", local.tm_year + 1900, local.tm_mon + 1,
                       local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

std::string RecordTimestamp(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    return FormatRecordTimestamp(local);
}

std::string RecordTimestampNow() { return RecordTimestamp(std::chrono::system_clock::now()); }

}  // namespace tower
