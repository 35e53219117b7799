#include "platform/dos_time.h"

#include <cstring>
#include <ctime>
#include <limits>

namespace qx {
namespace {

constexpr int kFirstDosYear = 1980;
constexpr int kLastDosYear = 2107;

// 1980-01-01 00:00:00 and 2107-12-31 23:59:58, the two ends of the range.
constexpr std::uint32_t kFirstStamp = (1u << 5 | 1u) << 16;
constexpr std::uint32_t kLastStamp =
    ((127u << 9 | 12u << 5 | 31u) << 16) | (23u << 11 | 59u << 5 | 29u);

std::uint32_t StampFromFields(const std::tm& t)
{
    const int year = t.tm_year + 1900;
    if (year < kFirstDosYear)
        return kFirstStamp;
    if (year > kLastDosYear)
        return kLastStamp;
    const std::uint32_t date = static_cast<std::uint32_t>(year - kFirstDosYear) << 9 |
                               static_cast<std::uint32_t>(t.tm_mon + 1) << 5 |
                               static_cast<std::uint32_t>(t.tm_mday);
    // A leap second (tm_sec 60) would overflow the 5-bit field.
    const int seconds = t.tm_sec > 59 ? 59 : t.tm_sec;
    const std::uint32_t time = static_cast<std::uint32_t>(t.tm_hour) << 11 |
                               static_cast<std::uint32_t>(t.tm_min) << 5 |
                               static_cast<std::uint32_t>(seconds / 2);
    return date << 16 | time;
}

std::tm FieldsFromStamp(std::uint32_t dosTime)
{
    std::tm t{};
    const std::uint32_t date = dosTime >> 16;
    const std::uint32_t time = dosTime & 0xFFFF;
    t.tm_year = static_cast<int>(date >> 9) + kFirstDosYear - 1900;
    t.tm_mon = static_cast<int>((date >> 5) & 15) - 1;
    t.tm_mday = static_cast<int>(date & 31);
    t.tm_hour = static_cast<int>(time >> 11);
    t.tm_min = static_cast<int>((time >> 5) & 63);
    t.tm_sec = static_cast<int>(time & 31) * 2;
    t.tm_isdst = -1;
    // Let the C library fill in the weekday and day of the year, which some
    // locales' "%x" shows; timegm leaves the fields themselves unchanged.
    std::tm copy = t;
    if (::timegm(&copy) != static_cast<std::time_t>(-1)) {
        t.tm_wday = copy.tm_wday;
        t.tm_yday = copy.tm_yday;
    }
    return t;
}

std::string Format(const char* format, const std::tm& t)
{
    char buffer[256];
    const std::size_t n = std::strftime(buffer, sizeof buffer, format, &t);
    return std::string(buffer, n);
}

// strptime of the whole text; nothing when characters remain.
bool ParseWhole(const std::string& text, const char* format, std::tm& t)
{
    t = std::tm{};
    const char* end = ::strptime(text.c_str(), format, &t);
    if (!end)
        return false;
    while (*end == ' ')
        ++end;
    return *end == '\0';
}

}  // namespace

std::uint32_t DosStampFromUnix(std::int64_t seconds)
{
    // Values that time_t or localtime cannot hold are far outside the range.
    if (seconds > std::numeric_limits<std::time_t>::max() / 2)
        return kLastStamp;
    if (seconds < std::numeric_limits<std::time_t>::min() / 2)
        return kFirstStamp;
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!::localtime_r(&t, &local))
        return seconds < 0 ? kFirstStamp : kLastStamp;
    return StampFromFields(local);
}

std::string DosTimeText(std::uint32_t dosTime)
{
    const std::tm t = FieldsFromStamp(dosTime);
    if (t.tm_hour == 0 && t.tm_min == 0 && t.tm_sec == 0)
        return Format("%x", t);
    return Format("%x %X", t);
}

std::optional<std::int64_t> ParseDosTimeText(const std::string& text)
{
    std::tm t{};
    if (!ParseWhole(text, "%x %X", t) && !ParseWhole(text, "%x", t))
        return std::nullopt;
    // A locale whose date shows two-digit years (the C locale's "%x" does)
    // reads 69-79 as 1969-1979; a stamp cannot lie before 1980, so those are
    // 2069-2079.
    if (t.tm_year + 1900 < kFirstDosYear)
        t.tm_year += 100;
    // The fields as they read, without a time-zone shift: a comparable value
    // that stays in step with the texts also across daylight-saving changes.
    t.tm_isdst = 0;
    const std::time_t value = ::timegm(&t);
    return static_cast<std::int64_t>(value);
}

}  // namespace qx
