#pragma once
// Record timestamps: local wall-clock time, not converted to UTC, as "2021-03-04 09:05:03Z".

#include <chrono>
#include <ctime>
#include <string>

namespace tower {

/// The broken-down local time as a record timestamp.
std::string FormatRecordTimestamp(const std::tm& local);
/// The given instant in the local time zone.
std::string RecordTimestamp(std::chrono::system_clock::time_point when);
std::string RecordTimestampNow();

}  // namespace tower
