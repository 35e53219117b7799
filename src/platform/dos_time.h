// Modification times as DOS date-time stamps (local time, 2-second steps),
// and the text the result list shows for one.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace qx {

// Local time of `seconds` since the epoch as a DOS stamp: date in the high
// 16 bits, time in the low 16 bits. Years outside 1980-2107 clamp to the
// nearest end.
std::uint32_t DosStampFromUnix(std::int64_t seconds);

// The locale's date and time ("%x %X"); the date alone at exactly midnight.
std::string DosTimeText(std::uint32_t dosTime);

// Parses a text made by DosTimeText back into a comparable value (seconds
// since the epoch, local time); nothing when it cannot be parsed.
std::optional<std::int64_t> ParseDosTimeText(const std::string& text);

}  // namespace qx
