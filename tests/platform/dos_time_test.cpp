/*
 * Checks the conversions between Unix seconds and packed DOS date-time stamps. DosStampFromUnix
 * reads the seconds in the local zone and clamps them to the stamp range. DosTimeText formats a
 * stamp with the locale's date and time, and ParseDosTimeText reads that text back into seconds.
 * ZoneGuard pins the time zone for one test, Utc builds the seconds of a UTC calendar time, and
 * Stamp packs fields the way a stamp holds them.
 */
#include "platform/dos_time.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <string>

namespace qx {
namespace {

// Runs a test in a fixed time zone (POSIX TZ strings need no zone files).
class ZoneGuard {
public:
    // Keeps any earlier TZ so the destructor can put it back. tzset makes the C library reread the
    // variable; without it, local time would still follow the old zone.
    explicit ZoneGuard(const char* tz)
    {
        if (const char* old = std::getenv("TZ"))
            old_ = old, hadOld_ = true;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~ZoneGuard()
    {
        if (hadOld_)
            ::setenv("TZ", old_.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::string old_;
    // Tells an unset TZ apart from one set to an empty string, so the destructor unsets TZ rather
    // than setting it to "".
    bool hadOld_ = false;
};

std::int64_t Utc(int year, int month, int day, int hour, int minute, int second)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // timegm reads the fields as UTC whatever TZ says, so the expected seconds never depend on the
    // zone a test pins.
    return ::timegm(&t);
}

constexpr std::uint32_t Stamp(int year, int month, int day, int hour, int minute, int second)
{
    // The year since 1980 goes in bits 25-31, the month in 21-24, the day in 16-20, the hour in
    // 11-15, the minute in 5-10 and the halved seconds in 0-4. For example, Stamp(1980, 1, 1, 0,
    // 0, 0) gives (1 << 5 | 1) << 16 = 0x00210000, the first stamp.
    return static_cast<std::uint32_t>((year - 1980) << 9 | month << 5 | day) << 16 |
           static_cast<std::uint32_t>(hour << 11 | minute << 5 | second / 2);
}

TEST(DosStampFromUnix, FieldsTwoSecondStepsAndClampedEnds)
{
    ZoneGuard utc("UTC0");
    struct Case { std::int64_t seconds; std::uint32_t stamp; };
    const Case cases[] = {
        {Utc(1980, 1, 1, 0, 0, 0), 0x00210000},
        {Utc(1995, 6, 15, 13, 4, 7), Stamp(1995, 6, 15, 13, 4, 6)},  // odd second rounds down
        {Utc(2024, 2, 29, 23, 59, 59), Stamp(2024, 2, 29, 23, 59, 58)},
        {Utc(2107, 12, 31, 23, 59, 59), Stamp(2107, 12, 31, 23, 59, 58)},
        {Utc(1979, 12, 31, 23, 59, 59), 0x00210000},                  // before 1980: first stamp
        {0, 0x00210000},
        {-5000000000LL, 0x00210000},
        {Utc(2108, 1, 1, 0, 0, 0), Stamp(2107, 12, 31, 23, 59, 58)},  // after 2107: last stamp
        {INT64_MAX, Stamp(2107, 12, 31, 23, 59, 58)},
        {INT64_MIN, 0x00210000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DosStampFromUnix(c.seconds), c.stamp) << c.seconds;
}

TEST(DosStampFromUnix, UsesLocalTime)
{
    // POSIX TZ offsets count west of UTC as positive, so -2 puts local time two hours ahead of
    // UTC.
    ZoneGuard east("XYZ-2");  // two hours east of UTC
    EXPECT_EQ(DosStampFromUnix(Utc(2001, 3, 4, 22, 30, 0)), Stamp(2001, 3, 5, 0, 30, 0));
    // 23:00 UTC on the last day of 1979 is already 1980 here.
    EXPECT_EQ(DosStampFromUnix(Utc(1979, 12, 31, 23, 0, 0)), Stamp(1980, 1, 1, 1, 0, 0));
}

TEST(DosTimeText, LocaleFormatAndDateAloneAtMidnight)
{
    std::setlocale(LC_TIME, "C");
    EXPECT_EQ(DosTimeText(Stamp(1995, 6, 15, 13, 4, 6)), "06/15/95 13:04:06");
    // The time is dropped only when hour, minute and second are all zero; two seconds past
    // midnight still shows it.
    EXPECT_EQ(DosTimeText(Stamp(1995, 6, 15, 0, 0, 0)), "06/15/95");
    EXPECT_EQ(DosTimeText(Stamp(1995, 6, 15, 0, 0, 2)), "06/15/95 00:00:02");
}

TEST(ParseDosTimeText, ReadsBackWhatDosTimeTextWrote)
{
    std::setlocale(LC_TIME, "C");
    // 2068 is the last year that a POSIX %y reading puts in the 2000s. The 2075 stamp therefore
    // requires the parser to place two-digit years within the stamp range of 1980 to 2107.
    const std::uint32_t stamps[] = {
        Stamp(1980, 1, 1, 0, 0, 0), Stamp(1995, 6, 15, 13, 4, 6), Stamp(2000, 2, 29, 0, 0, 0),
        Stamp(2068, 12, 31, 23, 59, 58),
        Stamp(2075, 7, 1, 12, 0, 0),  // a two-digit "75" must not become 1975
    };
    for (std::uint32_t s : stamps) {
        const std::string text = DosTimeText(s);
        const auto parsed = ParseDosTimeText(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        // Unpacks the fields in the reverse order of Stamp and doubles the stored seconds.
        const int year = static_cast<int>(s >> 25) + 1980;
        const int month = static_cast<int>((s >> 21) & 15);
        const int day = static_cast<int>((s >> 16) & 31);
        const int hour = static_cast<int>((s >> 11) & 31);
        const int minute = static_cast<int>((s >> 5) & 63);
        const int second = static_cast<int>(s & 31) * 2;
        EXPECT_EQ(*parsed, Utc(year, month, day, hour, minute, second)) << text;
    }
    // Later texts compare greater.
    EXPECT_LT(*ParseDosTimeText("06/15/95"), *ParseDosTimeText("06/15/95 00:00:02"));
}

TEST(ParseDosTimeText, RefusesOtherTexts)
{
    std::setlocale(LC_TIME, "C");
    // Empty text, text with no date, month 13, trailing words and hour 25 must each give no value.
    for (const char* text : {"", "hello", "13/45/95", "06/15/95 13:04:06 extra", "06/15/95 25:00:00"})
        EXPECT_FALSE(ParseDosTimeText(text).has_value()) << text;
}

}  // namespace
}  // namespace qx
